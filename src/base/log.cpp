#include "base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace tessaron::log {
namespace {

struct Log {
  spdlog::sink_ptr console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks =
      std::make_shared<spdlog::sinks::dist_sink_mt>(std::vector{console});
  spdlog::logger logger{"", sinks};

  Log() { logger.flush_on(spdlog::level::trace); }
};

Log& the_log() {
  // Never destroyed: threads may still write while the process ends.
  static auto* const log = new Log;
  return *log;
}

spdlog::level::level_enum spdlog_level(Level level) {
  return static_cast<spdlog::level::level_enum>(level);
}

}  // namespace

void set_level(Level lowest) {
  the_log().logger.set_level(spdlog_level(lowest));
}

Result<> also_to_file(const std::filesystem::path& file, std::size_t max_bytes, std::size_t rotated_files) {
  try {
    auto rotating =
        std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), max_bytes, rotated_files);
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

}  // namespace tessaron::log
