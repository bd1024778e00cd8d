#pragma once

#include <functional>
#include <random>

#include "device.h"
#include "samples.h"

namespace tessaron::bench {

/// Makes, through the real engine, a master with 5,000 items and about this many events: tracked stock and a
/// delivery of goods each day, kitchen tickets, orders from a delivery platform, receipts mailed and invoices
/// issued, a kiosk skin's films, and a register for each day up to yesterday. A directory that holds one
/// already is kept.
void build_venue(const fs::path& directory, i64 events);

struct Sale {
  std::string order_id;
  i64 total_minor = 0;
};

/// Somebody at the till of such a venue.
class Till {
 public:
  /// Where its commands go: straight into the master's engine, or, on a terminal, over the network to the
  /// master, each answered once the terminal holds its events.
  enum class Lane { Engine, ThroughMaster };

  explicit Till(Device& device, Lane lane = Lane::Engine);

  /// A till that holds no copy of the venue, such as a light client of the master: each command goes through
  /// `post`, which answers its events once the master has made it durable. It sells without reading back.
  using Post = std::function<engine::Events(const Command&)>;
  Till(Post post, std::string staff_id);

  /// A terminal's till whose commands go through `post`, for the person of `device`, the master; what it
  /// reads back it reads there.
  Till(Device& device, Post post);

  void open_register();
  void close_register();

  /// Opens an order, adds four lines, sends and bumps them, reads the order and the register, the kitchen's
  /// tickets and the open orders unless told not to, and pays.
  Sale sell(bool read_back = true);

  engine::Events submit(const std::string& type, json::Object payload);
  /// For a device that speaks for itself, such as the platforms' bridge.
  engine::Events submit_as(const std::string& actor, const std::string& type, json::Object payload);

  const std::string& staff_id() const { return staff_id_; }

  /// How long each command and read has taken.
  SamplesByName timings;
  /// Told the type of each command that the engine has carried out, right after it.
  std::function<void(const std::string&)> executed;
  /// Commands that the master has answered as done.
  i64 acknowledged = 0;

 private:
  json::Value read(const std::string& command, json::Object arguments = {});

  engine::Events submit_through_master(const std::string& type, json::Object payload);

  Device* device_ = nullptr;
  Lane lane_ = Lane::ThroughMaster;
  Post post_;
  std::string staff_id_;
  std::mt19937 random_{1};
};

}  // namespace tessaron::bench
