#include "model/envelope.h"

namespace tessaron {

Rejection rejection_of(const Error& error) {
  // Every refusal names its permission by the id of an enumerator, so none is lost here.
  const auto permission = error.permission.and_then(json::from_wire_name<Permission>);
  return {error.code, error.message, permission, error.reason};
}

Failure rejected(Rejection rejection) {
  return Failure(Error{.kind = Error::Kind::Rejected,
                       .message = std::move(rejection.message),
                       .code = rejection.code,
                       .permission = rejection.permission.transform(permission_id),
                       .reason = rejection.reason});
}

}  // namespace tessaron
