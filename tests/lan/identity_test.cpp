/*
 * Checks the certificate and key that load_lan_certificate keeps as two files in a folder: the
 * first call makes them, later calls give the same identity back, and losing the key leads to a
 * new one. The last test pins the fingerprint in a client that talks to a running TLS server.
 */
#include "lan/identity.h"

#include "base/text.h"
#include "net/http_client.h"
#include "net/server.h"
#include "support/support.h"

namespace tessaron::lan {
namespace {

using test::error_of;
using test::must;

TEST(LanIdentity, IsMadeOnceAndKeptUntilOneOfItsFilesIsGone) {
  const test::TempDir folder;
  const auto made = must(load_lan_certificate(folder.path()));
  EXPECT_EQ(made.fingerprint.size(), 64);
  EXPECT_EQ(made.fingerprint, ascii_lower(made.fingerprint));
  EXPECT_EQ(must(read_file(folder / "lan-cert.pem")), made.tls.certificate_pem);
  EXPECT_EQ(must(read_file(folder / "lan-key.pem")), made.tls.private_key_pem);
  EXPECT_EQ(must(load_lan_certificate(folder.path())).fingerprint, made.fingerprint);

  fs::remove(folder / "lan-key.pem");
  const auto remade = must(load_lan_certificate(folder.path()));
  // The old certificate file was still in place, so a new fingerprint shows that it is not reused
  // without its key.
  EXPECT_NE(remade.fingerprint, made.fingerprint);
  EXPECT_EQ(must(read_file(folder / "lan-cert.pem")), remade.tls.certificate_pem);
}

TEST(LanIdentity, TheCertificateIsFoundAmongOtherSectionsOrItsAbsenceIsTold) {
  const test::TempDir folder;
  const auto made = must(load_lan_certificate(folder.path()));
  // The key section now comes first and has to be skipped; an unchanged fingerprint means it does
  // not depend on the rest of the file.
  must(write_file_atomically(folder / "lan-cert.pem", made.tls.private_key_pem + made.tls.certificate_pem));
  EXPECT_EQ(must(load_lan_certificate(folder.path())).fingerprint, made.fingerprint);

  must(write_file_atomically(folder / "lan-cert.pem", made.tls.private_key_pem));
  EXPECT_EQ(error_of(load_lan_certificate(folder.path())), "lan-cert.pem holds no certificate");
}

TEST(LanIdentity, APinWrittenInCapitalsStillMatchesAndAnotherCertificateDoesNot) {
  const test::TempDir folder;
  const auto identity = must(load_lan_certificate(folder.path()));
  const auto server = must(net::Server::start(
      {.tls = identity.tls}, [](const net::Request&) { return net::Response::text(200, "ok"); }));
  const auto url = fmt::format("https://127.0.0.1:{}/", server->port());

  std::string capitals = identity.fingerprint;
  std::ranges::transform(capitals, capitals.begin(), [](char c) { return std::toupper(c); });
  EXPECT_EQ(must(net::HttpClient(net::Trust::pinned(capitals)).send({.url = url})).body, "ok");

  // The server keeps the certificate it was started with, so the identity remade in the folder has
  // a pin that cannot match it.
  fs::remove(folder / "lan-key.pem");
  const auto other = must(load_lan_certificate(folder.path()));
  EXPECT_TRUE(net::is_identity_mismatch(
      net::HttpClient(net::Trust::pinned(other.fingerprint)).send({.url = url}).error()));
}

}  // namespace
}  // namespace tessaron::lan
