#include "wire.h"

#include <curl/curl.h>

#include <cstdlib>
#include <thread>

#include "base/ids.h"
#include "base/version.h"
#include "lan/replica/first_contact.h"
#include "lan/replica/master_client.h"
#include "net/http_client.h"
#include "net/tls.h"
#include "network.h"
#include "report.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

/// Sales of each lane, sold in turns, one lane's after another's.
constexpr int sales_a_lane = 60;
/// Answers that need no engine, on each kind of connection.
constexpr int bare_answers = 300;
constexpr auto pause_between_sales = 50ms;

std::string load_average() {
  double load[3] = {};
  if (::getloadavg(load, 3) != 3) return "unknown";
  return fmt::format("{:.1f}", load[0]);
}

/// How long the steps of one exchange took, as curl tells them, in milliseconds.
struct Steps {
  Samples connect;     ///< To a TCP connection.
  Samples handshake;   ///< Its TLS handshake.
  Samples sending;     ///< From there until the request could go, curl's own work.
  Samples first_byte;  ///< From the request to the answer's first byte: the master's whole work.
  Samples rest;        ///< The rest of the answer.
  Samples whole;

  std::string line() const {
    return fmt::format(
        "TCP connection {:.2f}, TLS handshake {:.2f}, until the request goes {:.2f}, the master until the first "
        "byte {:.2f}, the rest {:.2f}; whole {:.2f} ms at the median, {:.2f} ms at the 99th percentile",
        connect.median(), handshake.median(), sending.median(), first_byte.median(), rest.median(),
        whole.median(), whole.percentile(99));
  }
};

/// How a connection's TLS is set up: as the machine's OpenSSL settings have it, or as our clients set up a
/// connection to one of our own peers.
enum class Settings { Machine, Ours };

/// Requests to the master through libcurl itself, which times each step of them. With the machine's settings
/// it checks no certificate; the pinned client's check is a digest of one certificate.
class TimedExchanges {
 public:
  TimedExchanges(std::string base, std::string token, bool fresh, Settings settings)
      : base_(std::move(base)),
        authorization_("Authorization: Bearer " + token),
        fresh_(fresh),
        settings_(settings) {
    headers_ = curl_slist_append(headers_, authorization_.c_str());
    headers_ = curl_slist_append(headers_, "Content-Type: application/json");
    headers_ = curl_slist_append(headers_, "Expect:");
  }
  TimedExchanges(const TimedExchanges&) = delete;
  TimedExchanges& operator=(const TimedExchanges&) = delete;
  ~TimedExchanges() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }

  /// The answer's status and body; a POST when `body` is given.
  std::pair<long, std::string> exchange(const std::string& path, const std::optional<std::string>& body) {
    curl_easy_reset(easy_);
    const std::string url = base_ + path;
    std::string answer;
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    if (settings_ == Settings::Ours) {
      // As the replica's client does, which also has it check the certificate; any is taken here.
      curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, &check_);
      curl_easy_setopt(
          easy_, CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void* context, void* check) {
            static_cast<net::CertificateCheck*>(check)->install(static_cast<ssl_ctx_st*>(context));
            return CURLE_OK;
          });
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, 10'000L);
    curl_easy_setopt(
        easy_, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t, std::size_t size, void* into) {
          static_cast<std::string*>(into)->append(data, size);
          return size;
        });
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &answer);
    if (fresh_) {
      curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    }
    if (body) {
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body->data());
    }
    if (const auto outcome = curl_easy_perform(easy_); outcome != CURLE_OK)
      throw std::runtime_error(fmt::format("{} failed: {}", path, curl_easy_strerror(outcome)));

    const auto at = [&](CURLINFO what) {
      curl_off_t microseconds = 0;
      curl_easy_getinfo(easy_, what, &microseconds);
      return static_cast<double>(microseconds) / 1000;
    };
    const double connected = at(CURLINFO_CONNECT_TIME_T);
    // Zero on a kept connection, which shook hands long before.
    const double shaken = std::max(connected, at(CURLINFO_APPCONNECT_TIME_T));
    const double ready = at(CURLINFO_PRETRANSFER_TIME_T);
    const double first = at(CURLINFO_STARTTRANSFER_TIME_T);
    const double whole = at(CURLINFO_TOTAL_TIME_T);
    steps.connect.add(connected);
    steps.handshake.add(shaken - connected);
    steps.sending.add(ready - shaken);
    steps.first_byte.add(first - ready);
    steps.rest.add(whole - first);
    steps.whole.add(whole);
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return {status, std::move(answer)};
  }

  engine::Events post(const Command& command) {
    const auto [status, body] = exchange("/v1/commands", json::to_text(command));
    if (status != 200) throw std::runtime_error(fmt::format("{} answered {} {}", command.type, status, body));
    return must(json::from_value<engine::Events>(must(json::parse(body))["events"]));
  }

  Steps steps;

 private:
  const std::string base_;
  const std::string authorization_;
  const bool fresh_;
  const Settings settings_;
  net::CertificateCheck check_{net::Trust::any_certificate()};
  CURL* const easy_ = curl_easy_init();
  curl_slist* headers_ = nullptr;
};

/// A lane of sales and every command's time in it.
struct Lane {
  std::string name;
  std::unique_ptr<Till> till;
  Samples sales;
  Samples commands;

  void sell() {
    const auto began = Stopwatch::now();
    till->sell(false);
    sales.add(ms_since(began));
  }

  /// The commands' times, taken from the till once its sales are done.
  void gather() {
    for (const auto& [type, samples] : till->timings) {
      for (std::size_t index = 0; index < samples.size(); ++index) commands.add(samples.at(index));
    }
  }
};

}  // namespace

void measure_wire(const fs::path& venue) {
  Device master(venue);
  Till owner(master);
  owner.open_register();
  switch_network(master, owner, true);
  const auto base = fmt::format("https://127.0.0.1:{}", lan_port());
  const std::stop_source never;
  const auto paired = must(lan::pair_with_master(base,
                                                 {.code = pairing_code(master, owner),
                                                  .device_name = "a terminal over the wire",
                                                  .role = "terminal",
                                                  .app_version = std::string(app_version())},
                                                 never.get_token()));
  const auto load_before = load_average();

  // The replica's own client, which keeps its connection, and the same client's connection made anew for
  // each command, as a terminal's is once its kept one has closed.
  lan::MasterClient replica({.base_url = base,
                             .device_id = paired.device_id,
                             .device_token = paired.device_token,
                             .cert_sha256 = paired.cert_sha256});
  net::HttpClient pinned(net::Trust::pinned(paired.cert_sha256.value_or("")));
  TimedExchanges timed_machine(base, paired.device_token, true, Settings::Machine);
  TimedExchanges timed_ours(base, paired.device_token, true, Settings::Ours);

  const auto post_new = [&](const Command& command) {
    const auto sent = must(pinned.send({.method = "POST",
                                        .url = base + "/v1/commands",
                                        .headers = {{"authorization", "Bearer " + paired.device_token},
                                                    {"content-type", "application/json"}},
                                        .body = json::to_text(command),
                                        .timeout = 10s,
                                        .fresh_connection = true}));
    if (sent.status != 200)
      throw std::runtime_error(fmt::format("{} answered {} {}", command.type, sent.status, sent.body));
    return must(json::from_value<engine::Events>(must(json::parse(sent.body))["events"]));
  };

  std::vector<Lane> lanes;
  lanes.push_back({.name = "in the master's engine, no network", .till = std::make_unique<Till>(master)});
  lanes.push_back({.name = "through the replica's client, its connection kept",
                   .till = std::make_unique<Till>(master, [&](const Command& command) {
                     return must(replica.post_command(command)).events;
                   })});
  lanes.push_back({.name = "through the same client, a new TLS connection for each command",
                   .till = std::make_unique<Till>(master, post_new)});
  lanes.push_back({.name = "through libcurl itself, a new TLS connection for each command as the machine's "
                           "OpenSSL settings have it",
                   .till = std::make_unique<Till>(
                       master, [&](const Command& command) { return timed_machine.post(command); })});
  lanes.push_back(
      {.name = "through libcurl itself, a new TLS connection for each command as our clients set it up",
       .till =
           std::make_unique<Till>(master, [&](const Command& command) { return timed_ours.post(command); })});

  // In turns, so that what the machine does meanwhile falls on every lane alike.
  for (int round = 0; round < sales_a_lane; ++round) {
    for (auto& lane : lanes) {
      lane.sell();
      std::this_thread::sleep_for(pause_between_sales);
    }
  }
  for (auto& lane : lanes) lane.gather();

  // An answer that needs no engine: the master's paging of its log, past its end.
  const auto head = master.engine().head();
  const auto past_the_end = fmt::format("/v1/events?epoch={}&afterSeq={}", head.epoch, head.seq + 1'000'000);
  TimedExchanges bare_kept(base, paired.device_token, false, Settings::Ours);
  TimedExchanges bare_machine(base, paired.device_token, true, Settings::Machine);
  TimedExchanges bare_ours(base, paired.device_token, true, Settings::Ours);
  for (int answer = 0; answer < bare_answers; ++answer) {
    for (auto* exchanges : {&bare_kept, &bare_machine, &bare_ours}) {
      if (const auto [status, body] = exchanges->exchange(past_the_end, std::nullopt); status != 200)
        throw std::runtime_error(fmt::format("the log's page answered {} {}", status, body));
    }
  }
  const auto load_after = load_average();

  for (const auto& lane : lanes) {
    fmt::print(
        "| a whole sale {}: median, 99th percentile | {:.2f} ms, {:.2f} ms (a command {:.2f} ms at the "
        "median, {:.2f} ms at the 99th percentile; {} sales) | | |\n",
        lane.name, lane.sales.median(), lane.sales.percentile(99), lane.commands.median(),
        lane.commands.percentile(99), lane.sales.size());
  }
  fmt::print("| a command's steps on a new TLS connection, the machine's OpenSSL settings | {} | | |\n",
             timed_machine.steps.line());
  fmt::print("| the same, as our clients set it up | {} | | |\n", timed_ours.steps.line());
  fmt::print(
      "| an answer that needs no engine (a page of the log past its end), its connection kept | {} | | |\n",
      bare_kept.steps.line());
  fmt::print("| the same on a new TLS connection, the machine's OpenSSL settings | {} | | |\n",
             bare_machine.steps.line());
  fmt::print("| the same, as our clients set it up | {} | | |\n", bare_ours.steps.line());
  fmt::print("| the machine's load average, before and after | {} and {} | | |\n", load_before, load_after);
  std::fflush(stdout);

  switch_network(master, owner, false);
  owner.close_register();
}

}  // namespace tessaron::bench
