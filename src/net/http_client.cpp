/*
 * Sends blocking HTTP requests through libcurl and keeps connections for later ones. Each send
 * takes a session out of a mutex-guarded idle list, or makes one, and runs the transfer without
 * holding the lock. The session builds a new easy handle on its lasting multi handle, and curl's
 * callbacks gather the answer in a Reception that lives on the stack for that one transfer. A
 * session that answered goes back to the list if there is room; a failed one is dropped together
 * with the idle ones.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <system_error>

#include "base/scope_exit.h"
#include "base/text.h"

namespace tessaron::net {
namespace {

// Bounds the sessions kept between requests, not those in use: ten threads may send at once, and
// then at most four sessions stay.
constexpr std::size_t max_idle_sessions = 4;

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// The explicit length of 3 brings the NUL into the set; a plain literal would end before it. A NUL
// would cut the text short where curl reads it as a C string.
bool breaks_a_line(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

Result<HeaderList> header_list(const ClientRequest& request) {
  // The empty "Expect" keeps curl from waiting for leave to send a large body.
  HeaderList list(curl_slist_append(nullptr, "Expect:"), curl_slist_free_all);
  // Refuses whatever would change the shape of the head: a line break would start another header,
  // and a colon in the name would move the point where the value begins.
  const auto add = [&](std::string_view name, std::string_view value) -> Result<> {
    if (breaks_a_line(name) || breaks_a_line(value) || name.empty() || name.contains(':'))
      return failed("invalid header");
    // The list already has an entry, so appending leaves its head, which the smart pointer owns,
    // unchanged.
    curl_slist_append(list.get(), fmt::format("{}: {}", name, value).c_str());
    return {};
  };
  for (const auto& [name, value] : request.headers) TRY(add(name, value));
  for (const auto& [name, value] : request.header_lines) TRY(add(name, value));
  return list;
}

// Success falls under the default too, so a request that was answered leaves the reason at Other.
SendFailure failure_of(CURLcode outcome) {
  switch (outcome) {
    case CURLE_OPERATION_TIMEDOUT: return SendFailure::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return SendFailure::Unreachable;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS: return SendFailure::Handshake;
    default: return SendFailure::Other;
  }
}

/// Gathers one answer from curl's callbacks.
struct Reception {
  static constexpr std::size_t most_header_lines = 256;

  // curl calls this once for each header line. Returning anything but the given size makes curl
  // abort the transfer, which is how the two zero returns below stop it; the fields set beforehand
  // tell send() why.
  static std::size_t on_header(char* data, std::size_t, std::size_t size, void* self) {
    auto& reception = *static_cast<Reception*>(self);
    auto& response = reception.response;
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
      // Each redirect begins an answer of its own.
      response = {.status = static_cast<int>(parse_integer(line.substr(line.find(' ') + 1, 3)).value_or(0))};
    } else if (const auto colon = line.find(':'); colon != line.npos) {
      // A repeated name keeps its last value in the map, while the list holds each line up to its
      // cap. The name is copied into the list before it is moved into the map, so these two
      // statements cannot change places.
      auto name = ascii_lower(line.substr(0, colon));
      auto value = trim(line.substr(colon + 1));
      if (response.header_lines.size() < most_header_lines) response.header_lines.emplace_back(name, value);
      // The map goes on taking headers past the list's cap, so a late Content-Length still counts
      // for the limit.
      response.headers.insert_or_assign(std::move(name), std::move(value));
    } else if (trim(line).empty() && reception.declares_too_much()) {
      reception.cut_after_head = true;
      return 0;
    } else if (trim(line).empty() && reception.request.on_head && response.ok()) {
      // A blank line ends the head. The length test comes before this branch, so the caller's hook
      // does not see an answer that is about to be cut.
      reception.taken = reception.request.on_head(response);
      if (!reception.taken) return 0;
    }
    return size;
  }

  /// Whether the head that has just ended announces a body past the limit, which is then not read at all.
  bool declares_too_much() {
    // An interim 1xx head is not the answer yet, and an answer to HEAD may state a length without
    // sending any body.
    if (!request.count_past_limit || response.status < 200 || request.method == "HEAD") return false;
    const auto length = response.headers.find("content-length");
    if (length == response.headers.end()) return false;
    const auto declared = parse_unsigned(length->second);
    if (!declared || *declared <= request.max_body_bytes) return false;
    // With a limit of 100 and a declared length of 5000, the caller gets an empty body and a
    // body_length of 5000.
    response.body_length = static_cast<std::size_t>(*declared);
    return true;
  }

  static std::size_t on_data(char* data, std::size_t, std::size_t size, void* self) {
    auto& reception = *static_cast<Reception*>(self);
    reception.taken = reception.take({data, size});
    return reception.taken ? size : 0;
  }

  // A body that goes to on_body is neither counted nor held against the limit. Other bodies, those
  // of error answers among them, are gathered here even when on_body is set.
  Result<> take(std::string_view piece) {
    if (request.on_body && response.ok()) return request.on_body(piece);
    response.body_length += piece.size();
    if (response.body.size() + piece.size() > request.max_body_bytes) {
      if (!request.count_past_limit) return failed("the answer is too large");
      response.body.clear();  // nobody reads it now
      response.body.shrink_to_fit();
      // Stops later pieces from being kept once the body is emptied. With a limit of 10 and pieces
      // of 6, 6 and 3 bytes, the second clears the body; the third would fit again, but is only
      // counted, giving a body_length of 15.
      kept_all = false;
      return {};
    }
    if (kept_all) response.body += piece;
    return {};
  }

  const ClientRequest& request;
  ClientResponse response;
  Result<> taken;
  bool kept_all = true;
  bool cut_after_head = false;
};

}  // namespace

/// One connection's worth of curl. The multi handle is there so that a stop can wake the wait.
class HttpClient::Session {
 public:
  explicit Session(const Trust& trust) : own_trust_(trust.kind != Trust::Kind::SystemRoots), check_(trust) {}

  // Runs one transfer at a time, since the handles belong to the session. Returns before the
  // transfer ends leave the reason at Other and request_sent false.
  Result<ClientResponse> send(const ClientRequest& request, Unanswered& unanswered) {
    auto& why = unanswered.why;
    why = SendFailure::Other;
    unanswered.request_sent = false;
    if (request.method.contains(' ') || breaks_a_line(request.method)) return failed("invalid method");
    const auto headers = TRY(header_list(request));
    HeaderList routes(nullptr, curl_slist_free_all);
    for (const auto& route : request.connect_to)
      routes.reset(curl_slist_append(routes.release(), route.c_str()));
    Reception reception{request};
    char reason[CURL_ERROR_SIZE] = "";

    // A handle of its own for every transfer: one used before keeps the last header it read, and libcurl
    // 7.88 unfolds a folded first header of the next answer onto that freed header. The connections stay
    // in the multi handle's cache, so a kept connection is still taken again.
    easy_.reset(curl_easy_init());
    // Declared after the headers, routes, reception and error buffer, so it runs before they are
    // destroyed and the handle never outlives what its options point to.
    const ScopeExit forget_pointers([&] { easy_.reset(); });
    configure(request);
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_ERRORBUFFER, reason);
    set(CURLOPT_HEADERFUNCTION, Reception::on_header);
    set(CURLOPT_HEADERDATA, &reception);
    set(CURLOPT_WRITEFUNCTION, Reception::on_data);
    set(CURLOPT_WRITEDATA, &reception);
    // Under a trust of its own the session leaves the authority file unused, because curl's own
    // verification is then switched off.
    if (!request.authority_file.empty() && !own_trust_) set(CURLOPT_CAINFO, request.authority_file.c_str());
    if (!request.connect_to.empty()) set(CURLOPT_CONNECT_TO, routes.get());

    const CURLcode outcome = TRY(perform(request.stop));
    // A callback that refused makes curl report a mere write error, so the callback's own failure
    // is returned first.
    TRY(reception.taken);
    // This transfer also ended with a write error, but on purpose: the head is the answer.
    if (reception.cut_after_head) return std::move(reception.response);
    why = failure_of(outcome);
    if (outcome != CURLE_OK) {
      // Has to be read while the easy handle still exists, as its counters go with it.
      unanswered.request_sent = whole_request_sent(request);
      return check_.explain(cause_of(outcome, reason));
    }
    if (ascii_lower(request.url).starts_with("https:"))
      reception.response.certificate_fingerprint = check_.seen_fingerprint();
    return std::move(reception.response);
  }

 private:
  // curl_easy_setopt is variadic and converts nothing, so each value must already have the type
  // that its option expects; hence the long literals and casts at the calls.
  void set(CURLoption option, auto value) { curl_easy_setopt(easy_.get(), option, value); }

  /// Whether the head and every byte of the body went out, whatever came back.
  bool whole_request_sent(const ClientRequest& request) {
    long head_bytes = 0;
    curl_off_t body_bytes = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_REQUEST_SIZE, &head_bytes);
    curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_UPLOAD_T, &body_bytes);
    // An empty body counts as sent once any of the head is out. The comparison is between a signed
    // and an unsigned number, which cmp_greater_equal does without wrapping.
    return head_bytes > 0 && std::cmp_greater_equal(body_bytes, request.body.size());
  }

  /// curl's words, and for a connection that failed the system's, which tell a refusal from silence.
  std::string cause_of(CURLcode outcome, const char* reason) {
    std::string cause = *reason ? reason : curl_easy_strerror(outcome);
    long system_error = 0;
    if (failure_of(outcome) == SendFailure::Unreachable &&
        curl_easy_getinfo(easy_.get(), CURLINFO_OS_ERRNO, &system_error) == CURLE_OK && system_error != 0)
      cause += fmt::format(" ({})", std::system_category().message(static_cast<int>(system_error)));
    return cause;
  }

  // Sets what depends on the request alone. The total and connect timeouts are in milliseconds,
  // the stall timeout in seconds. curl keeps pointers to the body rather than a copy, so the
  // request must stay unchanged until the transfer ends.
  void configure(const ClientRequest& request) {
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, request.https_only ? "https" : "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_TIMEOUT_MS, long{request.timeout.count()});
    set(CURLOPT_CONNECTTIMEOUT_MS, long{request.connect_timeout.count()});
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, long{request.stall_timeout.count()});
    set(CURLOPT_FOLLOWLOCATION, long{request.max_redirects > 0});
    set(CURLOPT_MAXREDIRS, long{request.max_redirects});
    // The first option avoids taking a kept connection, the second closes the new one afterwards,
    // so no later request inherits it.
    if (request.fresh_connection) {
      set(CURLOPT_FRESH_CONNECT, 1L);
      set(CURLOPT_FORBID_REUSE, 1L);
    }
    // Without this curl would wait for the body that the Content-Length of a HEAD answer
    // announces.
    if (request.method == "HEAD") set(CURLOPT_NOBODY, 1L);
    // An empty POST comes here too, because setting the fields is what makes curl send a POST. For
    // another method with a body, the custom request below replaces only the word.
    if (!request.body.empty() || request.method == "POST") {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      set(CURLOPT_POSTFIELDS, request.body.data());
    }
    if (request.method != "POST") set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (own_trust_) check_certificates_ourselves();
  }

  void check_certificates_ourselves() {
    set(CURLOPT_NOPROXY, "*");
    set(CURLOPT_SSL_VERIFYPEER, 0L);
    set(CURLOPT_SSL_VERIFYHOST, 0L);
    // One connection and no resumed handshake, so the fingerprint seen last is always this connection's.
    set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
    // Set on the multi handle, so it holds for the session's whole life, not just for this
    // transfer.
    curl_multi_setopt(multi_.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, 1L);
    set(CURLOPT_SSL_CTX_DATA, &check_);
    set(
        CURLOPT_SSL_CTX_FUNCTION, +[](CURL*, void* context, void* check) {
          // The leading plus turns the lambda into a plain function pointer, which a variadic call
          // needs. It captures nothing, so the check arrives through the data option.
          static_cast<CertificateCheck*>(check)->install(static_cast<ssl_ctx_st*>(context));
          return CURLE_OK;
        });
  }

  // Drives the transfer until it ends or a stop is requested. An error here means that curl's loop
  // failed or was stopped; a transfer that failed comes back as an ordinary result code.
  Result<CURLcode> perform(const std::stop_token& stop) {
    curl_multi_add_handle(multi_.get(), easy_.get());
    const ScopeExit remove([&] { curl_multi_remove_handle(multi_.get(), easy_.get()); });
    // Runs at once if the stop has already been requested. curl_multi_wakeup may be called from
    // another thread, and a wake that comes just before the poll makes that poll return, so it is
    // not lost.
    const std::stop_callback wake(stop, [&] { curl_multi_wakeup(multi_.get()); });
    while (!stop.stop_requested()) {
      int count = 0;
      if (const auto status = curl_multi_perform(multi_.get(), &count))
        return failed(curl_multi_strerror(status));
      // Only one handle is attached, so a finished message is this transfer's. Its result is
      // copied out before the handle is removed, which would invalidate the message.
      if (const CURLMsg* done = curl_multi_info_read(multi_.get(), &count)) return done->data.result;
      curl_multi_poll(multi_.get(), nullptr, 0, 1000, nullptr);
    }
    return failed("stopping");
  }

  bool own_trust_;
  CertificateCheck check_;
  // Members are destroyed in reverse order, so the connections held here go before check_, whose
  // address curl was given.
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{nullptr, curl_easy_cleanup};
};

std::optional<UrlOrigin> parse_absolute_url(std::string_view url) {
  // curl reads a C string and would judge only the part before a NUL.
  if (url.contains('\0')) return std::nullopt;
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  const std::string text(url);
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  const auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(parsed.get(), which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string copy = value;
    curl_free(value);
    return copy;
  };
  auto scheme = part(CURLUPART_SCHEME);
  auto host = part(CURLUPART_HOST);
  if (!scheme || !host) return std::nullopt;
  if (host->starts_with('[') && host->ends_with(']')) *host = host->substr(1, host->size() - 2);
  return UrlOrigin{.scheme = ascii_lower(*scheme), .host = ascii_lower(*host)};
}

HttpClient::HttpClient(Trust trust) : trust_(std::move(trust)) {
  // A static local is initialised once even when several threads construct clients, and before any
  // of them can make a session.
  [[maybe_unused]] static const auto initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
}

// Defined here, where Session is complete, as destroying the idle list requires.
HttpClient::~HttpClient() = default;

std::unique_ptr<HttpClient::Session> HttpClient::take_session() {
  const std::scoped_lock lock(mutex_);
  if (idle_.empty()) return std::make_unique<Session>(trust_);
  // Takes the session returned last, whose connection has been idle for the shortest time. Once
  // off the list it belongs to this thread alone.
  auto session = std::move(idle_.back());
  idle_.pop_back();
  return session;
}

Result<ClientResponse> HttpClient::send(const ClientRequest& request) {
  SendFailure why{};
  return send(request, why);
}

Result<ClientResponse> HttpClient::send(const ClientRequest& request, SendFailure& why) {
  Unanswered unanswered;
  auto response = send(request, unanswered);
  why = unanswered.why;
  return response;
}

Result<ClientResponse> HttpClient::send(const ClientRequest& request, Unanswered& unanswered) {
  auto session = take_session();
  auto response = session->send(request, unanswered);
  // Declared after the session, so the lock is released before a session that was not kept is torn
  // down.
  const std::scoped_lock lock(mutex_);
  if (!response) {
    // Whatever broke this connection has probably broken the kept ones.
    idle_.clear();
  } else if (idle_.size() < max_idle_sessions) {
    idle_.push_back(std::move(session));
  }
  return response;
}

}  // namespace tessaron::net
