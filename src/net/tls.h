#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

struct ssl_ctx_st;

/// Devices trust their master by its certificate's fingerprint, with no authority in between.
namespace tessaron::net {

struct TlsIdentity {
  std::string certificate_pem;
  std::string private_key_pem;
};

/// A new P-256 key and a certificate for it that is valid from 2000 to 9999.
Result<TlsIdentity> make_self_signed_identity(const std::string& dns_name);

/// The SHA-256 of the text's first certificate, in lower-case hex; none when it holds no certificate.
std::optional<std::string> certificate_fingerprint(std::string_view certificate_pem);

/// Which servers a client talks to.
struct Trust {
  enum class Kind { SystemRoots, AnyCertificate, Pinned };

  static Trust system_roots() { return {Kind::SystemRoots}; }
  /// For a first contact, whose fingerprint a person then compares.
  static Trust any_certificate() { return {Kind::AnyCertificate}; }
  static Trust pinned(std::string_view fingerprint);

  Kind kind = Kind::SystemRoots;
  std::string pin;
};

/// Whether a connection failed because the server is not the pinned one.
bool is_identity_mismatch(const Error& error);

/// Applies a `Trust` other than the system's to one connection's handshakes, and remembers what it saw.
class CertificateCheck {
 public:
  explicit CertificateCheck(Trust trust) : trust_(std::move(trust)) {}

  /// Also offers a quick key exchange first, whatever the machine's settings put first. This object has to
  /// outlive the context.
  void install(ssl_ctx_st* context);

  /// Of the certificate that the server presented last.
  const std::string& seen_fingerprint() const { return seen_fingerprint_; }

  /// The failure for a handshake that failed: the mismatch if there was one, else `reason`.
  Failure explain(std::string reason) const;

 private:
  bool accepts() const { return trust_.kind != Trust::Kind::Pinned || seen_fingerprint_ == trust_.pin; }

  Trust trust_;
  std::string seen_fingerprint_;
};

}  // namespace tessaron::net
