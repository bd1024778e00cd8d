#include "lan/identity.h"

namespace tessaron::lan {
namespace {

Result<bool> is_present(const fs::path& file) {
  std::error_code error;
  const bool present = fs::exists(file, error);
  // A new identity locks every paired device out, so a file that cannot be looked at is not a missing one.
  if (error) return system_failure(error.value());
  return present;
}

Result<net::TlsIdentity> read_or_make(const fs::path& certificate_file, const fs::path& key_file) {
  if (TRY(is_present(certificate_file)) && TRY(is_present(key_file))) {
    auto certificate = TRY(read_file(certificate_file));
    auto key = TRY(read_file(key_file));
    return net::TlsIdentity{.certificate_pem = std::move(certificate), .private_key_pem = std::move(key)};
  }
  auto made = TRY(net::make_self_signed_identity("tessaron-master"));
  // The key goes first and comes back last, so that a crash never leaves two files that do not match.
  std::error_code ignored;
  fs::remove(key_file, ignored);
  TRY(write_file_atomically(certificate_file, made.certificate_pem));
  TRY(write_file_atomically(key_file, made.private_key_pem, FileAccess::OwnerOnly));
  return made;
}

}  // namespace

Result<LanIdentity> load_lan_certificate(const fs::path& data_directory) {
  auto tls = TRY(read_or_make(data_directory / "lan-cert.pem", data_directory / "lan-key.pem"));
  auto fingerprint = net::certificate_fingerprint(tls.certificate_pem);
  if (!fingerprint) return failed("lan-cert.pem holds no certificate");
  return LanIdentity{.tls = std::move(tls), .fingerprint = *std::move(fingerprint)};
}

}  // namespace tessaron::lan
