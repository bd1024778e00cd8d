#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/clock.h"
#include "base/function_ref.h"
#include "base/result.h"

namespace tessaron::db {
class Connection;
}

namespace tessaron::engine {
class Engine;
}

namespace tessaron::app {

/// What a device that is set up runs: the master's runtime or a replica's, whichever its `DeviceRole` asks
/// for. Destroying one stops everything it started and closes its database.
class RuntimeRole {
 public:
  using Query = FunctionRef<Result<>(db::Connection&)>;

  virtual ~RuntimeRole() = default;

  /// Runs `query` on the latest committed state: it sees every command that this device has answered.
  virtual Result<> read(Query query) = 0;

  /// Runs `work` on the device's one writing connection, under its lock, for rows that the log does not
  /// carry. On the master that is the engine's, between two commands.
  virtual Result<> with_database(Query work) = 0;

  /// Runs `query` on one unchanging state of the database without holding up the writer.
  virtual Result<> read_aside(Query query) = 0;

  /// How the link to the master stands, in the word that `tessaron://status` carries.
  virtual std::string link_status() const = 0;

  /// Null on a replica.
  virtual engine::Engine* engine() { return nullptr; }

  /// A replica tells its master that it leaves the venue. It waits briefly, and a failure is of no account.
  virtual void announce_leave() {}
};

/// The device's present role, behind the runtime lock. That lock always comes before any lock of the role.
/// A change of role waits for the leases held when it comes, and a lease asked for meanwhile waits for the
/// change, unless its thread holds one already: leases that keep overlapping, as the commands beside one
/// another take them, would otherwise hold a restore or a role change off for as long as they keep coming.
class DeviceRuntime {
 public:
  /// Keeps the role from changing for as long as it lives. A thread may hold several at once.
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { runtime_.leave(); }

    /// Null on a device that is not set up.
    RuntimeRole* role() const { return role_; }

    /// The role as `MasterRuntime` or a replica's runtime, or null when it is not that.
    template <class Runtime>
    Runtime* as() const {
      return dynamic_cast<Runtime*>(role_);
    }

    /// Fails with "device not set up".
    Result<RuntimeRole*> require_role() const;

    /// Fails with "device not set up" or "master-only operation".
    Result<engine::Engine*> require_engine() const;

   private:
    friend DeviceRuntime;
    explicit Lease(const DeviceRuntime& runtime) : runtime_(runtime), role_(runtime.enter()) {}

    const DeviceRuntime& runtime_;
    RuntimeRole* role_;
  };

  Lease lease() const { return Lease(*this); }

  /// Lets `change` stop and replace the role while every other command waits, so that none sees it half done.
  Result<> change_role(FunctionRef<Result<>(std::unique_ptr<RuntimeRole>& role)> change);

  /// Leaves the device not set up and hands over the old role, which the caller stops, outside the lock, by
  /// letting go of it.
  std::unique_ptr<RuntimeRole> take_down();

 private:
  class Change;

  /// Takes a lease, and answers the role that it holds.
  RuntimeRole* enter() const;
  void leave() const;

  mutable std::mutex mutex_;
  mutable std::condition_variable turned_;
  mutable std::size_t leases_ = 0;
  mutable std::size_t changes_waiting_ = 0;
  mutable bool changing_ = false;
  std::unique_ptr<RuntimeRole> role_;
};

/// The refusal of a replica, for the commands that give it on a device that is not set up as well.
Failure master_only();

}  // namespace tessaron::app
