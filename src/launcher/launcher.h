#pragma once

#include "base/files.h"
#include "update/signature.h"

/// What the Debian package installs as `tessaron-pos`: it runs the newer of the build that the package put
/// beside it and the current release that updates installed, once that release's folder matches its signed
/// list of files. A release that ends twice before its runtime has come up is bad: the launcher puts the
/// database back as the release found it and goes back to the release before, or to the packaged build.
namespace tessaron::launcher {

struct Installation {
  fs::path packaged_program;  ///< The program of the build that the package installed.
  std::string packaged_version;
  fs::path data_directory;
  /// None on a build that trusts no update key: then no release ever runs, and the packaged build does.
  std::optional<update::PublicKey> key;
};

/// Where a release keeps the program to run, as the package installs it under its prefix.
fs::path program_in(const fs::path& tree);

struct Choice {
  fs::path program;
  std::optional<std::string> release;  ///< None for the packaged build.
};

/// Finishes a going back that was cut off, then picks what to run. A release passed over is logged with why.
Choice choose(const Installation& installation);

/// Counts a start of `release` that ended before its runtime came up. The second makes the release bad, and
/// goes back from it.
void note_failed_start(const Installation& installation, const std::string& release);

/// Runs the chosen build with these arguments (`argv[0]` aside) and this environment, and answers how it
/// ended, as `waitpid` tells it; none when it asks to be started afresh, which the caller does by starting
/// itself afresh, so that a launcher that the package has since replaced makes the choice.
std::optional<int> run(const Installation& installation, char** argv);

}  // namespace tessaron::launcher
