#pragma once

#include <source_location>

#include "app/application.h"
#include "app/windowless_shell.h"
#include "engine/core/engine.h"

namespace tessaron::bench {

/// The value of a result; a benchmark has no way to go on without it.
template <class T, class E>
T must(std::expected<T, E> result, std::source_location where = std::source_location::current()) {
  if (!result)
    throw std::runtime_error(
        fmt::format("{}:{}: {}", where.file_name(), where.line(), result.error().message));
  return *std::move(result);
}

/// The whole application, running in this process on a data directory.
class Device : app::WindowlessShell {
 public:
  using Listener = std::function<void(std::string_view message)>;

  /// `listener` hears what the device would tell its windows, on the thread that tells it. With `ByCaller`
  /// the engine leaves the orders that stop being open listed, for the caller to add to the tallies.
  explicit Device(const fs::path& directory, const Clock& clock = system_clock(), Listener listener = nullptr,
                  engine::Engine::Tallying tallying = engine::Engine::Tallying::Beside);

  /// Runs a named command and gives its data.
  json::Value invoke(const std::string& command, json::Object arguments = {});

  /// The same, without the cost of parsing the answer.
  std::string answer(const std::string& command, json::Object arguments = {});

  engine::Engine& engine();

 private:
  void broadcast(std::string message) override;
  bool heard() const override { return listener_ != nullptr; }
  void restart() override {}

  Listener listener_;
  std::unique_ptr<app::Application> application_;
};

}  // namespace tessaron::bench
