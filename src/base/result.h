#pragma once

#include <fmt/core.h>

#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "base/types.h"

namespace tessaron {

/// What kind of refusal a command met.
enum class RejectionCode {
  NotFound,
  IllegalState,
  Invariant,
  ApprovalRequired,
  Stale,
  Unauthenticated,
  Forbidden,
  MasterOutdated,
};

/// The refusals that a screen answers with a state of its own.
enum class RefusalReason {
  KioskOff,
  KioskUnpaidCap,
  KioskPaymentUnavailable,
  KioskPaused,
  KioskClosed,
  MaintenanceCodeIsAPin,
};

/// Why an operation has no result.
struct Error {
  enum class Kind {
    Rejected,    ///< The rules said no, and nothing changed. People read the message.
    Failed,      ///< Something went wrong that people can act on. They read the message.
    Storage,     ///< A statement failed. Only the log sees the message, as with the two below.
    Projection,  ///< An event could not be applied to the read tables.
    Internal,
  };

  Kind kind = Kind::Internal;
  std::string message;

  // Of a rejection only.
  RejectionCode code = RejectionCode::Invariant;
  std::optional<std::string> permission;
  std::optional<RefusalReason> reason;

  bool is_rejection() const { return kind == Kind::Rejected; }

  /// The text for the log: "storage: …", "NotFound: …".
  std::string describe() const;
};

template <class T = void>
using Result = std::expected<T, Error>;

/// The error side of any `Result`.
using Failure = std::unexpected<Error>;

/// Makes failures of one kind from a text or a format: `return not_found("no order {}", id);`.
struct FailureMaker {
  Error::Kind kind;
  RejectionCode code = RejectionCode::Invariant;

  Failure operator()(std::string message) const;

  template <class First, class... Rest>
  Failure operator()(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) const {
    return (*this)(fmt::vformat(format, fmt::make_format_args(first, rest...)));
  }
};

inline constexpr FailureMaker not_found{Error::Kind::Rejected, RejectionCode::NotFound};
inline constexpr FailureMaker illegal_state{Error::Kind::Rejected, RejectionCode::IllegalState};
inline constexpr FailureMaker invariant{Error::Kind::Rejected, RejectionCode::Invariant};
inline constexpr FailureMaker approval_required{Error::Kind::Rejected, RejectionCode::ApprovalRequired};
inline constexpr FailureMaker stale{Error::Kind::Rejected, RejectionCode::Stale};
inline constexpr FailureMaker unauthenticated{Error::Kind::Rejected, RejectionCode::Unauthenticated};
inline constexpr FailureMaker forbidden{Error::Kind::Rejected, RejectionCode::Forbidden};
inline constexpr FailureMaker master_outdated{Error::Kind::Rejected, RejectionCode::MasterOutdated};

inline constexpr FailureMaker failed{Error::Kind::Failed};
inline constexpr FailureMaker storage_error{Error::Kind::Storage};
inline constexpr FailureMaker projection_error{Error::Kind::Projection};
inline constexpr FailureMaker internal_error{Error::Kind::Internal};

/// Names the permission that a refusal wanted, so that the approval dialog can offer its holders.
Failure with_permission(Failure refusal, std::string permission);
Failure with_reason(Failure refusal, RefusalReason reason);

}  // namespace tessaron

/// The value of a `Result` (or any `std::expected`); its error is returned from the enclosing function.
#define TRY(...)                                                    \
  ({                                                                \
    auto tried_ = (__VA_ARGS__);                                    \
    if (!tried_) return std::unexpected(std::move(tried_).error()); \
    *std::move(tried_);                                             \
  })
