#include "net/smtp_client.h"

#include <curl/curl.h>

#include "base/text.h"

namespace tessaron::net {
namespace {

using List = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

List list_of(const std::vector<std::string>& items) {
  List list(nullptr, curl_slist_free_all);
  for (const auto& item : items) list.reset(curl_slist_append(list.release(), item.c_str()));
  return list;
}

using Clock = std::chrono::steady_clock;

/// What the server said, reply by reply, and what is being waited for. Only what comes in is kept: what goes
/// out carries the password.
struct Conversation {
  std::vector<std::vector<std::string>> replies;
  bool reply_open = false;
  std::string_view unread;
  std::size_t sent = 0;
  const ComposedMail* mail = nullptr;
  const SmtpTimeouts* timeouts = nullptr;
  const std::stop_token* stop = nullptr;
  CURL* easy = nullptr;

  /// curl counts the greeting and the sign-in into its connection time, so the connection itself is bounded
  /// here, by when it was begun.
  Clock::time_point began = Clock::now();
  bool connected = false;
  bool connect_timed_out = false;

  /// The wait under way: since when, and how long it may last.
  Clock::time_point waiting_since = Clock::now();
  std::chrono::seconds wait_limit{};
  bool waited_too_long = false;
  /// Set once the whole message has been handed over, with the count of replies heard by then: a reply past
  /// that count answers the message's end.
  std::optional<std::size_t> replies_before_end;

  void wait(std::chrono::seconds limit) {
    waiting_since = Clock::now();
    wait_limit = limit;
  }

  bool end_unanswered() const { return replies_before_end && replies.size() == *replies_before_end; }

  /// A command went out: the answer it waits for has the time that the RFC gives it.
  void said(std::string_view line) {
    wait(line.starts_with("DATA") ? timeouts->data_command : timeouts->command);
  }

  void hear(std::string_view lines) {
    for (auto line : split(lines, '\n')) {
      const auto text = trim(std::string_view(line));
      if (text.empty()) continue;
      if (!reply_open) replies.emplace_back();
      replies.back().emplace_back(text);
      // "250-…" goes on, "250 …" ends the reply.
      reply_open = text.size() > 3 && text[3] == '-';
    }
  }

  /// The last reply that answered the message rather than the goodbye, as one line: "550 5.1.1
  /// <x@example.com>: Recipient address rejected".
  std::string last_reply() const {
    const auto said = std::ranges::find_if(replies.rbegin(), replies.rend(), [](const auto& reply) {
      return !reply.front().starts_with("221");
    });
    if (said == replies.rend()) return {};
    std::vector<std::string> words;
    for (const auto& line : *said) {
      words.push_back(
          words.empty()
              ? line
              : std::string(trim(std::string_view(line).substr(std::min<std::size_t>(4, line.size())))));
    }
    if (words.size() > 1 && words.front().size() > 3) words.front()[3] = ' ';
    return std::string(trim(join(words, " ")));
  }

  static int on_debug(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
    auto& conversation = *static_cast<Conversation*>(self);
    if (type == CURLINFO_HEADER_IN) conversation.hear({data, size});
    if (type == CURLINFO_HEADER_OUT) conversation.said({data, size});
    return 0;
  }

  static std::size_t on_read(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& conversation = *static_cast<Conversation*>(self);
    const auto& data = conversation.mail->data;
    const auto piece = std::min(size * count, data.size() - conversation.sent);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(conversation.sent), piece, buffer);
    conversation.sent += piece;
    if (conversation.sent < data.size()) {
      conversation.wait(conversation.timeouts->data_block);
    } else if (!conversation.replies_before_end) {
      // curl asks for no more than the size it was given, and sends the end of the data next: from then on
      // the server may have the message.
      conversation.replies_before_end = conversation.replies.size();
      conversation.wait(conversation.timeouts->data_end);
    }
    return piece;
  }

  /// curl calls it about once a second, also while it waits for an answer.
  static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& conversation = *static_cast<Conversation*>(self);
    if (conversation.stop->stop_requested()) return 1;
    const auto now = Clock::now();
    if (!conversation.connected) {
      curl_off_t connect_us = 0;
      curl_easy_getinfo(conversation.easy, CURLINFO_CONNECT_TIME_T, &connect_us);
      conversation.connected = connect_us > 0;
      conversation.connect_timed_out =
          !conversation.connected && now - conversation.began > conversation.timeouts->connect;
      if (conversation.connect_timed_out) return 1;
    }
    conversation.waited_too_long = now - conversation.waiting_since > conversation.wait_limit;
    return conversation.waited_too_long ? 1 : 0;
  }
};

std::string server_url(const SmtpServer& server) {
  const auto host = server.host.contains(':') ? fmt::format("[{}]", server.host) : server.host;
  return fmt::format("{}://{}:{}/tessaron", server.security == SmtpSecurity::Tls ? "smtps" : "smtp", host,
                     server.port);
}

SmtpError explain(CURLcode outcome, long code, const Conversation& conversation, std::string_view reason,
                  Clock::duration took, const SmtpServer& server) {
  using Kind = SmtpError::Kind;
  const auto seconds = [](auto duration) {
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  };
  if (conversation.end_unanswered()) {
    if (outcome == CURLE_OPERATION_TIMEDOUT || conversation.waited_too_long)
      return {
          Kind::Unconfirmed,
          fmt::format("the mail server took the whole message but did not confirm it within {}s, so it may "
                      "have arrived",
                      conversation.waited_too_long ? conversation.wait_limit.count()
                                                   : seconds(Clock::now() - conversation.waiting_since))};
    return {Kind::Unconfirmed,
            fmt::format("the connection ended after the whole message was sent and before the mail server "
                        "confirmed it, so it may have arrived: {}",
                        reason)};
  }
  const auto said = conversation.last_reply();
  if (code >= 500) return {Kind::Refused, said.empty() ? std::string(reason) : said};
  if (code >= 400) return {Kind::Deferred, said.empty() ? std::string(reason) : said};
  if (conversation.connect_timed_out)
    return {Kind::StepTimeout, fmt::format("the mail server did not answer within {}s: Connection timed out",
                                           server.timeouts.connect.count())};
  if (conversation.waited_too_long)
    return {Kind::StepTimeout,
            fmt::format("the mail server did not answer within {}s", conversation.wait_limit.count())};
  switch (outcome) {
    case CURLE_USE_SSL_FAILED:
      return {Kind::Refused, "the mail server does not offer STARTTLS, so nothing was sent"};
    // What this side could not set up for TLS, before the server had a say: trying again changes nothing.
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED: return {Kind::Refused, fmt::format("TLS setup failed: {}", reason)};
    case CURLE_OPERATION_TIMEDOUT:
      if (took + std::chrono::milliseconds(100) >= server.timeouts.deadline)
        return {Kind::Deadline,
                fmt::format("the mail server did not finish within {}s", seconds(server.timeouts.deadline))};
      // curl's own bounds, which back up the waits above.
      return {Kind::StepTimeout, fmt::format("the mail server did not answer within {}s: {}",
                                             conversation.wait_limit.count(), reason)};
    default: return {Kind::Network, std::string(reason)};
  }
}

}  // namespace

std::expected<std::string, SmtpError> send_mail(const SmtpServer& server, const ComposedMail& mail) {
  [[maybe_unused]] static const auto initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(easy.get(), option, value); };

  const auto& timeouts = server.timeouts;
  Conversation conversation{.mail = &mail, .timeouts = &timeouts, .stop = &server.stop, .easy = easy.get()};
  conversation.wait(timeouts.command);
  char reason[CURL_ERROR_SIZE] = "";
  const auto url = server_url(server);
  const auto sender = fmt::format("<{}>", mail.sender);
  std::vector<std::string> recipients;
  for (const auto& recipient : mail.recipients) recipients.push_back(fmt::format("<{}>", recipient));
  const auto recipient_list = list_of(recipients);
  const auto routes = list_of(server.connect_to);

  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_NOPROXY, "*");
  set(CURLOPT_ERRORBUFFER, reason);
  set(CURLOPT_USE_SSL,
      server.security == SmtpSecurity::StartTls ? long{CURLUSESSL_ALL} : long{CURLUSESSL_NONE});
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!server.authority_file.empty()) set(CURLOPT_CAINFO, server.authority_file.c_str());
  if (routes) set(CURLOPT_CONNECT_TO, routes.get());
  // The greeting, EHLO twice around STARTTLS, and a sign-in of two steps: each with its own wait, above.
  set(CURLOPT_CONNECTTIMEOUT_MS,
      long{std::chrono::duration_cast<std::chrono::milliseconds>(timeouts.connect + 6 * timeouts.command)
               .count()});
  // Each wait is held to its own time by `on_progress`; curl's one bound for every answer only backs it up.
  set(CURLOPT_SERVER_RESPONSE_TIMEOUT,
      long{std::max({timeouts.command, timeouts.data_command, timeouts.data_block, timeouts.data_end})
               .count() +
           1});
  set(CURLOPT_TIMEOUT_MS, long{timeouts.deadline.count()});
  set(CURLOPT_MAIL_FROM, sender.c_str());
  set(CURLOPT_MAIL_RCPT, recipient_list.get());
  set(CURLOPT_UPLOAD, 1L);
  set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.data.size()));
  set(CURLOPT_READFUNCTION, Conversation::on_read);
  set(CURLOPT_READDATA, &conversation);
  set(CURLOPT_VERBOSE, 1L);
  set(CURLOPT_DEBUGFUNCTION, Conversation::on_debug);
  set(CURLOPT_DEBUGDATA, &conversation);
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, Conversation::on_progress);
  set(CURLOPT_XFERINFODATA, &conversation);
  if (server.username) {
    set(CURLOPT_USERNAME, server.username->c_str());
    set(CURLOPT_PASSWORD, server.password.c_str());
    set(CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN;AUTH=LOGIN");
  }

  const auto began = Clock::now();
  const auto outcome = curl_easy_perform(easy.get());
  if (outcome == CURLE_OK) return conversation.last_reply();
  long code = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
  return std::unexpected(explain(outcome, code, conversation, *reason ? reason : curl_easy_strerror(outcome),
                                 Clock::now() - began, server));
}

}  // namespace tessaron::net
