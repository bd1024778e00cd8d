#pragma once

#include <functional>

#include "base/files.h"

namespace tessaron::bench {

/// The peak memory of this process while it installs a signed update package of `package_mib` from a
/// stand-in feed on loopback, beside the peak at rest just before.
struct UpdateMemory {
  double rest_mb = 0;
  double installing_mb = 0;
};

UpdateMemory measure_update_install(const fs::path& directory, int package_mib,
                                    const std::function<void()>& forget_peak,
                                    const std::function<double()>& peak_mb);

}  // namespace tessaron::bench
