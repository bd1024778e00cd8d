#pragma once

#include "update/updater.h"

/// Installs that end half-way, as they would when the machine is switched off or the process is killed.
namespace tessaron::test {

struct CutOff {
  std::string name;
  std::string step;  ///< Killed at this step of the install, or in the middle of the download when empty.
  int after = 0;     ///< At the step's that many-th time.
};

/// In the middle of the download, in the middle of unpacking, and just before the switch.
std::vector<CutOff> cut_offs();

/// Runs the pending install in a child process, which is killed where `cut_off` says.
void install_cut_off(const CutOff& cut_off, update::UpdaterState& state, const update::Setup& setup,
                     u64 package_bytes);

}  // namespace tessaron::test
