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

/// What the server said, reply by reply. Only what comes in is kept: what goes out carries the password.
struct Conversation {
  std::vector<std::vector<std::string>> replies;
  bool reply_open = false;
  std::string_view unread;
  std::size_t sent = 0;
  const ComposedMail* mail = nullptr;
  const std::stop_token* stop = nullptr;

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
    if (type == CURLINFO_HEADER_IN) static_cast<Conversation*>(self)->hear({data, size});
    return 0;
  }

  static std::size_t on_read(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& conversation = *static_cast<Conversation*>(self);
    const auto& data = conversation.mail->data;
    const auto piece = std::min(size * count, data.size() - conversation.sent);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(conversation.sent), piece, buffer);
    conversation.sent += piece;
    return piece;
  }

  static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Conversation*>(self)->stop->stop_requested() ? 1 : 0;
  }
};

std::string server_url(const SmtpServer& server) {
  const auto host = server.host.contains(':') ? fmt::format("[{}]", server.host) : server.host;
  return fmt::format("{}://{}:{}/tessaron", server.security == SmtpSecurity::Tls ? "smtps" : "smtp", host,
                     server.port);
}

SmtpError explain(CURLcode outcome, long code, const Conversation& conversation, std::string_view reason,
                  std::chrono::steady_clock::duration took, const SmtpServer& server) {
  using Kind = SmtpError::Kind;
  const auto said = conversation.last_reply();
  if (code >= 500) return {Kind::Refused, said.empty() ? std::string(reason) : said};
  if (code >= 400) return {Kind::Deferred, said.empty() ? std::string(reason) : said};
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
      if (took + std::chrono::milliseconds(100) >= server.deadline)
        return {Kind::Deadline,
                fmt::format("the mail server did not finish within {}s",
                            std::chrono::duration_cast<std::chrono::seconds>(server.deadline).count())};
      return {Kind::StepTimeout, fmt::format("the mail server did not answer within {}s: {}",
                                             server.step_timeout.count(), reason)};
    default: return {Kind::Network, std::string(reason)};
  }
}

}  // namespace

std::expected<std::string, SmtpError> send_mail(const SmtpServer& server, const ComposedMail& mail) {
  [[maybe_unused]] static const auto initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(easy.get(), option, value); };

  Conversation conversation{.mail = &mail, .stop = &server.stop};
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
  set(CURLOPT_CONNECTTIMEOUT_MS,
      long{std::chrono::duration_cast<std::chrono::milliseconds>(server.step_timeout).count()});
  set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long{server.step_timeout.count()});
  set(CURLOPT_TIMEOUT_MS, long{server.deadline.count()});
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

  const auto began = std::chrono::steady_clock::now();
  const auto outcome = curl_easy_perform(easy.get());
  if (outcome == CURLE_OK) return conversation.last_reply();
  long code = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
  return std::unexpected(explain(outcome, code, conversation, *reason ? reason : curl_easy_strerror(outcome),
                                 std::chrono::steady_clock::now() - began, server));
}

}  // namespace tessaron::net
