#pragma once

#include "engine/core/engine.h"

namespace tessaron::test {

/// The writer's connection without its lock, which a test on one thread does not need.
struct WriterConnection {
  static db::Connection& of(engine::Engine& engine) { return engine.db_; }
};

}  // namespace tessaron::test
