#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "base/files.h"
#include "base/log.h"
#include "base/version.h"
#include "launcher/launcher.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "update/built_in.h"

namespace tessaron::launcher {
namespace {

constexpr std::size_t log_file_bytes = 1 << 20;

/// Ends this process as the program ended: with its status, or by its signal.
[[noreturn]] void end_as(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // The program has dumped its core already, if it was to.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
  }
  std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE);
}

/// The key of "--trust-update-key FILE", which a test gives; else the build's, or none when it names none.
/// The program that runs is given the option as well, with the rest of the arguments.
Result<std::optional<update::PublicKey>> trusted_key(char** argv) {
  std::string carried(update::built_in_public_key());
  if (argv[0] != nullptr && argv[1] != nullptr && argv[1] == update::trust_key_option && argv[2] != nullptr)
    carried = TRY(update::public_key_of_file(argv[2]));
  if (carried.empty()) return std::nullopt;
  auto key = update::parse_public_key(carried);
  if (!key) return Failure(key.error());
  return *std::move(key);
}

int launch(char** argv) {
  // Asked before anything else: once the package has been upgraded, the link names the file no more.
  const auto program = platform::running_program();
  const auto data_directory = platform::app_data_directory();
  if (const auto logging = log::also_to_file(data_directory / "logs" / "launcher.log", log_file_bytes, 1);
      !logging)
    log::warn("the launcher's log cannot be kept in a file: {}", logging.error().message);

  auto key = trusted_key(argv);
  if (!key) {
    log::error("{}", key.error().message);
    return EXIT_FAILURE;
  }
  const Installation installation{.packaged_program = program_in(program.parent_path().parent_path()),
                                  .packaged_version = std::string(app_version()),
                                  .data_directory = data_directory,
                                  .key = *std::move(key)};
  if (const auto ended = run(installation, argv)) end_as(*ended);
  log::error("could not start afresh: {}", platform::run_afresh(program, argv).error().message);
  return EXIT_FAILURE;
}

}  // namespace
}  // namespace tessaron::launcher

int main(int /*argc*/, char** argv) {
  // The launcher writes into the data folder too: its log, and the database that it puts back.
  tessaron::keep_new_files_private();
  return tessaron::launcher::launch(argv);
}
