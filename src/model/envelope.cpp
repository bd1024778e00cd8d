#include "model/envelope.h"

namespace tessaron {

Rejection rejection_of(const Error& error) {
  return {error.code, error.message, error.permission, error.reason};
}

Failure rejected(Rejection rejection) {
  return Failure(Error{.kind = Error::Kind::Rejected,
                       .message = std::move(rejection.message),
                       .code = rejection.code,
                       .permission = std::move(rejection.permission),
                       .reason = rejection.reason});
}

}  // namespace tessaron
