#pragma once

#include "base/files.h"
#include "net/tls.h"

namespace tessaron::lan {

/// What a master proves itself with. Its devices pin the fingerprint when they pair.
struct LanIdentity {
  net::TlsIdentity tls;
  std::string fingerprint;
};

/// Reads lan-cert.pem and lan-key.pem, or makes both anew when either is missing.
Result<LanIdentity> load_lan_certificate(const fs::path& data_directory);

}  // namespace tessaron::lan
