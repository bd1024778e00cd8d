/*
 * Keeps one log for the whole process on top of spdlog. The logger writes to a single distributing
 * sink, which passes each message to standard error, to a rotating file once one is set, and to
 * the listeners. Destinations are changed on that distributor, under its own lock, so the logger
 * stays untouched while other threads write.
 */
#include "base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>

namespace tessaron::log {
namespace {

// The order of the members matters: `sinks` is built from `console`, and `logger` from `sinks`.
struct Log {
  spdlog::sink_ptr console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks =
      std::make_shared<spdlog::sinks::dist_sink_mt>(std::vector{console});
  spdlog::logger logger{"", sinks};

  // Flushes after every message, whatever its level, so that no line waits in a buffer.
  Log() { logger.flush_on(spdlog::level::trace); }
};

Log& the_log() {
  // Never destroyed: threads may still write while the process ends.
  static auto* const log = new Log;
  return *log;
}

spdlog::level::level_enum spdlog_level(Level level) {
  // Relies on `Level` having the same numbers as spdlog's levels; `ListeningSink` casts back the
  // same way.
  return static_cast<spdlog::level::level_enum>(level);
}

class ListeningSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit ListeningSink(std::function<void(Level, std::string_view)> hear) : hear_(std::move(hear)) {}

 private:
  void sink_it_(const spdlog::details::log_msg& message) override {
    // Runs under the locks of this sink and of the distributor, so `hear_` gets one message at a
    // time and must not log: it would wait for itself. The text is only borrowed for the call.
    hear_(static_cast<Level>(message.level), {message.payload.data(), message.payload.size()});
  }
  void flush_() override {}

  std::function<void(Level, std::string_view)> hear_;
};

}  // namespace

void set_level(Level lowest) {
  the_log().logger.set_level(spdlog_level(lowest));
}

Result<> also_to_file(const std::filesystem::path& file, std::size_t max_bytes, std::size_t rotated_files) {
  try {
    auto rotating =
        std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), max_bytes, rotated_files);
    // Replaces the list, so the console is named again, and a second call exchanges the file. If
    // opening the file threw, the list is unchanged.
    the_log().sinks->set_sinks({the_log().console, std::move(rotating)});
    return {};
  } catch (const spdlog::spdlog_ex& problem) {
    return failed(problem.what());
  }
}

bool lets_through(Level level) {
  return the_log().logger.should_log(spdlog_level(level));
}

void write(Level level, std::string_view message) {
  the_log().logger.log(spdlog_level(level), message);
}

Listener::Listener(std::function<void(Level, std::string_view)> hear)
    : sink_(std::make_shared<ListeningSink>(std::move(hear))) {
  the_log().sinks->add_sink(std::static_pointer_cast<ListeningSink>(sink_));
}

Listener::~Listener() {
  // Waits for a message being passed on; after that `hear` is not called again.
  the_log().sinks->remove_sink(std::static_pointer_cast<ListeningSink>(sink_));
}

}  // namespace tessaron::log
