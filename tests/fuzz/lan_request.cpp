// Whatever a paired device or a stranger sends, the master's server stays up and fails nothing inside. The
// input is the bytes of one TLS connection, in which "$TOKEN" stands for a terminal's token.

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>

#include "base/log.h"
#include "base/text.h"
#include "lan/master/server.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

class Master {
 public:
  Master() {
    log::set_level(log::Level::Error);
    signal(SIGPIPE, SIG_IGN);
    must(engine_->write_unlogged(
        [](db::Connection& db) { return db.run_script("PRAGMA synchronous = OFF"); }));
    pair();
  }

  void pair() {
    const PairRequest request{hub_.pairing.mint_pairing_code().code, "Till", "terminal", "1.0.0"};
    token_ = must(hub_.pairing.redeem_pairing_code(request)).device_token;
  }

  /// Sends the bytes, ends our side, and gives all that comes back.
  std::string exchange(std::string_view input) {
    const auto bytes = replace_all(input, "$TOKEN", token_);
    const std::unique_ptr<BIO, decltype(&BIO_free_all)> connection(BIO_new_ssl_connect(tls_.get()),
                                                                   BIO_free_all);
    BIO_set_conn_hostname(connection.get(), fmt::format("127.0.0.1:{}", server_->port()).c_str());
    if (BIO_do_connect(connection.get()) <= 0) {
      // Whether the master takes a connection can hang on the inputs before this one, which the saved
      // input does not bring back: say why it failed.
      fmt::print(stderr, "could not reach the master: {}\n", std::strerror(errno));
      ERR_print_errors_fp(stderr);
      std::abort();
    }
    const auto send = [&](std::string_view piece) {
      BIO_write(connection.get(), piece.data(), static_cast<int>(piece.size()));
    };
    // The head goes in a record of its own, as a WebSocket client sends no frame along with it.
    const auto head_size = std::min(bytes.find("\r\n\r\n"), bytes.size()) + 4;
    send(std::string_view(bytes).substr(0, head_size));
    if (head_size < bytes.size()) send(std::string_view(bytes).substr(head_size));
    ::shutdown(static_cast<int>(BIO_get_fd(connection.get(), nullptr)), SHUT_WR);

    std::string answer;
    char block[4096];
    for (int size; (size = BIO_read(connection.get(), block, sizeof block)) > 0;)
      answer.append(block, static_cast<std::size_t>(size));
    return answer;
  }

 private:
  TempDir folder_;
  std::shared_ptr<engine::Engine> engine_ =
      must(engine::Engine::open(folder_ / "tessaron.db", system_clock()));
  lan::Hub hub_{*engine_};
  std::unique_ptr<lan::LanServer> server_ =
      must(lan::LanServer::start(hub_, 0, must(lan::load_lan_certificate(folder_.path()))));
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls_{SSL_CTX_new(TLS_client_method()), SSL_CTX_free};
  std::string token_;
};

/// How many threads the process has.
std::ptrdiff_t threads() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

/// Waits a while for the threads that the last input started to end. The master serves a connection on a
/// thread of its own, which goes on for a moment after our side has read the answer and frees its OpenSSL
/// state as it ends. A leak check within that moment reported memory that libcrypto had allocated as lost,
/// every few thousand inputs whatever they were; once the fuzzer waits, it does not.
void let_threads_end(std::ptrdiff_t before) {
  using namespace std::chrono_literals;
  for (const auto until = std::chrono::steady_clock::now() + 2s;
       threads() > before && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(1ms);
}

void check(std::string_view input) {
  static Master master;
  const auto before = threads();
  if (master.exchange(input).starts_with("HTTP/1.1 500")) std::abort();
  if (input.contains("/v1/devices/leave")) master.pair();
  let_threads_end(before);
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
