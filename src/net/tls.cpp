#include "net/tls.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <memory>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::net {
namespace {

/// The groups that a connection to one of our own peers offers for its key exchange: OpenSSL's own list,
/// X25519 first. A machine's OpenSSL settings may put P-384 first, which OpenSSL 3.0 computes without its
/// quick code, some 0.6 ms a step and four steps to a handshake: 4 ms of every new connection of a terminal
/// to its master, for no strength that the master's P-256 certificate leaves room for. It holds every group
/// that OpenSSL offers by itself, so that each peer still finds one it speaks; a master takes the first that
/// its client offers.
constexpr const char* key_exchange_groups =
    "X25519:P-256:X448:P-521:P-384:ffdhe2048:ffdhe3072:ffdhe4096:ffdhe6144:ffdhe8192";
/// For an OpenSSL built without finite-field groups.
constexpr const char* elliptic_key_exchange_groups = "X25519:P-256:X448:P-521:P-384";

constexpr std::string_view identity_mismatch =
    "master certificate does not match the pinned identity — if the master was reset, re-pair this device";

template <class T>
auto own(T* object, void (*release)(T*)) {
  return std::unique_ptr<T, void (*)(T*)>(object, release);
}

std::string fingerprint_of(const X509* certificate) {
  Bytes digest(SHA256_DIGEST_LENGTH);
  X509_digest(certificate, EVP_sha256(), digest.data(), nullptr);
  return hex(as_text(digest));
}

std::string written_by(auto write) {
  const auto memory = own(BIO_new(BIO_s_mem()), BIO_vfree);
  write(memory.get());
  char* text = nullptr;
  const auto size = BIO_get_mem_data(memory.get(), &text);
  return {text, static_cast<std::size_t>(size)};
}

bool fill_and_sign(X509* certificate, EVP_PKEY* key, const std::string& dns_name) {
  X509_NAME* name = X509_get_subject_name(certificate);
  const auto* common_name = reinterpret_cast<const unsigned char*>(dns_name.c_str());
  const auto alternative_name =
      own(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, ("DNS:" + dns_name).c_str()),
          X509_EXTENSION_free);
  return alternative_name && X509_set_version(certificate, X509_VERSION_3) &&
         ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate), u64{random_below(1U << 31)} + 1) &&
         ASN1_TIME_set_string_X509(X509_getm_notBefore(certificate), "20000101000000Z") &&
         ASN1_TIME_set_string_X509(X509_getm_notAfter(certificate), "99990101000000Z") &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, common_name, -1, -1, 0) &&
         X509_set_issuer_name(certificate, name) && X509_set_pubkey(certificate, key) &&
         X509_add_ext(certificate, alternative_name.get(), -1) && X509_sign(certificate, key, EVP_sha256());
}

}  // namespace

Result<TlsIdentity> make_self_signed_identity(const std::string& dns_name) {
  const auto key = own(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
  const auto certificate = own(X509_new(), X509_free);
  if (!key || !fill_and_sign(certificate.get(), key.get(), dns_name)) {
    const char* reason = ERR_reason_error_string(ERR_get_error());
    return failed(reason ? reason : "the certificate could not be made");
  }
  return TlsIdentity{
      .certificate_pem = written_by([&](BIO* out) { PEM_write_bio_X509(out, certificate.get()); }),
      .private_key_pem = written_by([&](BIO* out) {
        PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
      })};
}

std::optional<std::string> certificate_fingerprint(std::string_view certificate_pem) {
  const auto memory =
      own(BIO_new_mem_buf(certificate_pem.data(), static_cast<int>(certificate_pem.size())), BIO_vfree);
  const auto certificate =
      own(memory ? PEM_read_bio_X509(memory.get(), nullptr, nullptr, nullptr) : nullptr, X509_free);
  ERR_clear_error();
  if (!certificate) return std::nullopt;
  return fingerprint_of(certificate.get());
}

Trust Trust::pinned(std::string_view fingerprint) {
  return {Kind::Pinned, ascii_lower(fingerprint)};
}

bool is_identity_mismatch(const Error& error) {
  return error.message.contains(identity_mismatch);
}

void CertificateCheck::install(SSL_CTX* context) {
  seen_fingerprint_.clear();
  const auto verify = [](X509_STORE_CTX* chain, void* self) -> int {
    auto& check = *static_cast<CertificateCheck*>(self);
    check.seen_fingerprint_ = fingerprint_of(X509_STORE_CTX_get0_cert(chain));
    X509_STORE_CTX_set_error(chain, check.accepts() ? X509_V_OK : X509_V_ERR_APPLICATION_VERIFICATION);
    return check.accepts();
  };
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  if (SSL_CTX_set1_groups_list(context, key_exchange_groups) != 1) {
    ERR_clear_error();
    SSL_CTX_set1_groups_list(context, elliptic_key_exchange_groups);
  }
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(context, verify, this);
}

Failure CertificateCheck::explain(std::string reason) const {
  return failed(!seen_fingerprint_.empty() && !accepts() ? std::string(identity_mismatch)
                                                         : std::move(reason));
}

}  // namespace tessaron::net
