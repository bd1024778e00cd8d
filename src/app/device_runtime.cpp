#include "app/device_runtime.h"

#include <algorithm>
#include <vector>

#include "base/assert.h"

namespace tessaron::app {
namespace {

/// The runtimes whose leases this thread holds, once for each lease.
thread_local std::vector<const DeviceRuntime*> held_here;

bool holds_a_lease(const DeviceRuntime* runtime) {
  return std::ranges::find(held_here, runtime) != held_here.end();
}

}  // namespace

/// Holds the role for one change: from when the leases held before it have gone until it has been made.
class DeviceRuntime::Change {
 public:
  explicit Change(const DeviceRuntime& runtime) : runtime_(runtime) {
    TESSARON_ASSERT(!holds_a_lease(&runtime),
                    "a change of role is not made under a lease, which it would wait for");
    std::unique_lock lock(runtime_.mutex_);
    ++runtime_.changes_waiting_;
    runtime_.turned_.wait(lock, [&] { return !runtime_.changing_ && runtime_.leases_ == 0; });
    --runtime_.changes_waiting_;
    runtime_.changing_ = true;
  }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

  ~Change() {
    {
      const std::lock_guard lock(runtime_.mutex_);
      runtime_.changing_ = false;
    }
    runtime_.turned_.notify_all();
  }

 private:
  const DeviceRuntime& runtime_;
};

RuntimeRole* DeviceRuntime::enter() const {
  // A thread that holds a lease takes another at once: waiting for a change that waits for its first would
  // be waiting for ever.
  const bool again = holds_a_lease(this);
  {
    std::unique_lock lock(mutex_);
    if (!again) turned_.wait(lock, [&] { return !changing_ && changes_waiting_ == 0; });
    ++leases_;
  }
  held_here.push_back(this);
  return role_.get();
}

void DeviceRuntime::leave() const {
  const auto last_taken = std::find(held_here.rbegin(), held_here.rend(), this);
  if (TESSARON_ASSERT(last_taken != held_here.rend(), "a lease is let go on the thread that took it")) {
    held_here.erase(std::next(last_taken).base());
  }
  bool last = false;
  {
    const std::lock_guard lock(mutex_);
    last = --leases_ == 0;
  }
  if (last) turned_.notify_all();
}

Result<RuntimeRole*> DeviceRuntime::Lease::require_role() const {
  if (!role_) return failed("device not set up");
  return role_;
}

Result<engine::Engine*> DeviceRuntime::Lease::require_engine() const {
  auto* engine = TRY(require_role())->engine();
  if (!engine) return master_only();
  return engine;
}

Result<> DeviceRuntime::change_role(FunctionRef<Result<>(std::unique_ptr<RuntimeRole>&)> change) {
  const Change turn(*this);
  return change(role_);
}

std::unique_ptr<RuntimeRole> DeviceRuntime::take_down() {
  const Change turn(*this);
  return std::move(role_);
}

Failure master_only() {
  return failed("master-only operation");
}

}  // namespace tessaron::app
