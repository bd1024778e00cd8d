/*
 * Checks the two ways out for mail: SMTP sends to a scripted mail server, and HTTPS requests
 * relayed to a local server that takes the provider's place. Both are given a test authority, so
 * certificates are checked although the servers run on this machine. The mail server takes its
 * behaviour from its `mode` and from the recipient: names such as hold-4, slow-3 or reply-550 make
 * it delay or refuse. `failure_of` and `refusal_text` turn an outcome into one line of text, which
 * the tests compare. Where a test shortens one wait it leaves the others longer, so the message
 * shows which one ran out.
 */
#include "app/email_transport.h"

#include <cstdio>
#include <thread>

#include "base/clock.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "json/json.h"
#include "net/server.h"
#include "support/app/mail_server.h"

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;
using test::MailServer;
using test::must;

// The line break and the two control bytes show whether an attachment survives as binary. The
// space after \x02 ends the escape; an "a" straight after it would be read as another hex digit.
constexpr std::string_view pdf = "%PDF-1.7\n\x01\x02 a receipt";

/// Every answer waited for `each`, the whole exchange for `deadline`.
constexpr SmtpLimits waits(std::chrono::seconds each, std::chrono::seconds deadline = 5s) {
  // The separate waits share one value, so a test can shorten a single one afterwards. `deadline`
  // bounds them together: with waits(5s, 2s) the exchange ends after two seconds, though a single
  // answer may take five.
  return {.connect = each,
          .command = each,
          .data_command = each,
          .data_block = each,
          .data_end = each,
          .deadline = deadline};
}

template <class T>
std::string refusal_text(const Result<T>& outcome) {
  // A success becomes plain text too, so a test that expected a refusal fails on the comparison
  // instead of reading an error that is not there.
  return outcome ? "(answered)" : outcome.error().message;
}

/// What Python's mail parser makes of a message.
json::Value read_as_a_mail_program_would(const std::string& message) {
  // The directory is gone once this function returns, so Python has to be done with the file by
  // then; reading its output to the end and closing the pipe see to that.
  test::TempDir dir;
  must(write_file_atomically(dir / "m.eml", message));
  const auto command = fmt::format("/usr/bin/python3 {} {}",
                                   test::source_path("tests/support/mail-server/read_message.py").string(),
                                   (dir / "m.eml").string());
  std::string output;
  // If the pipe cannot be opened, `output` stays empty, which is not JSON, and the failure shows
  // at the parse.
  if (auto* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const auto read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    ::pclose(pipe);
  }
  return must(json::parse(output));
}

class SmtpSend : public ::testing::Test {
 protected:
  // The display name holds a comma and is quoted for it. The subject holds a line break that would
  // begin a Bcc header of its own if it were written out raw.
  static SmtpMessage message(std::string to = "guest@example.com") {
    return {.from = R"("Harbour, Café" <till@harbour.example>)",
            .to = std::move(to),
            .reply_to = "manager@harbour.example",
            .bcc = "books@harbour.example",
            .subject = "Your receipt\r\nBcc: thief@example.com — №17",
            .text = "Thank you.\nSee you soon.",
            .html = "<p>Thank you.</p>",
            .attachment_filename = "receipt 17.pdf",
            .attachment_base64 = base64(pdf)};
  }

  std::expected<SmtpSendResult, SmtpFailure> send(const MailServer& server, std::string security = "starttls",
                                                  std::optional<std::string> username = std::nullopt,
                                                  std::optional<std::string> secret = std::nullopt,
                                                  SmtpMessage what = message(),
                                                  SmtpLimits limits = waits(1s)) {
    // The blanks around the host have to be trimmed before it can be reached. The authority is the
    // one that belongs to the given server, so its certificate is checked against that.
    return send_smtp({.host = " localhost ",
                      .port = server.port,
                      .security = std::move(security),
                      .username = std::move(username)},
                     secret, what, {.authority_file = server.authority()}, {}, limits);
  }

  static std::string failure_of(const std::expected<SmtpSendResult, SmtpFailure>& outcome) {
    if (outcome) return "(sent) " + outcome->message;
    return outcome.error().kind + ": " + outcome.error().message;
  }
};

TEST_F(SmtpSend, AMessageGoesOverTlsSignedInAndReadsBackWhole) {
  const MailServer server({.users = {"ana:secret"}});
  // The user name is trimmed as well: the server notes "ana" below.
  const auto sent = send(server, "starttls", " ana ", "secret");
  ASSERT_TRUE(sent) << failure_of(sent);
  EXPECT_THAT(sent->message, testing::StartsWith("250 2.0.0 Ok: queued as "));

  const auto envelopes = server.envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  EXPECT_EQ(json::to_text(envelopes[0]["to"]), R"(["guest@example.com","books@harbour.example"])");
  EXPECT_EQ(envelopes[0]["tls"], true);
  EXPECT_EQ(envelopes[0]["user"], "ana");

  const auto read = read_as_a_mail_program_would(server.messages().at(0));
  // The line break in the subject stays inside it, and the blind copy only in the envelope.
  EXPECT_EQ(json::to_text(read["headers"]),
            R"(["From","To","Reply-To","Subject","Date","Message-ID","MIME-Version","Content-Type"])");
  EXPECT_EQ(read["subject"], "Your receipt\r\nBcc: thief@example.com — №17");
  EXPECT_EQ(read["fromName"], "Harbour, Café");
  EXPECT_EQ(read["replyTo"], "manager@harbour.example");
  EXPECT_EQ(json::to_text(read["defects"]), "[]");
  // Text and HTML sit together in the alternative part, with the attachment beside it. Bare line
  // feeds in the text arrive as CRLF, and the hash is that of the original bytes, so the base64
  // was undone exactly.
  EXPECT_EQ(json::to_text(read["parts"]),
            fmt::format(R"(["multipart/mixed","multipart/alternative",)"
                        R"({{"text":"Thank you.\r\nSee you soon.","type":"text/plain"}},)"
                        R"({{"text":"<p>Thank you.</p>","type":"text/html"}},)"
                        R"({{"filename":"receipt 17.pdf","sha256":"{}","type":"application/pdf"}}])",
                        sha256_hex(pdf)));
  EXPECT_EQ(read["messageId"], envelopes[0]["messageId"]);
}

TEST_F(SmtpSend, EachRefusalAndFailureIsClassifiedAndNothingGoesInTheClear) {
  const MailServer starttls({.users = {"ana:secret"}});
  const MailServer no_starttls({.mode = "plain", .users = {"ana:secret"}});
  const MailServer wrong_certificate({.certificate = "wrong"});
  const MailServer silent({.mode = "silent"});
  auto unquoted = message();
  // Without the quotes the comma would separate two addresses in the header.
  unquoted.from = "Harbour, Café <till@harbour.example>";
  auto unreadable = message();
  // Padding ends base64, so the "x" after "=" makes this unreadable.
  unreadable.attachment_base64 = "JVBERi0=x";

  struct Case {
    // A reference will do, as the servers outlive the table of cases.
    const MailServer& server;
    std::string security;
    std::optional<std::string> username;
    SmtpMessage what;
    std::string outcome;
  };
  // The verdict follows the reply: a permanent 550 or 535 is "rejected", while a temporary 451 or
  // silence until the limit is "retryable". A certificate that does not verify is also retryable,
  // whereas a server without STARTTLS is not.
  for (const auto& [server, security, username, what, outcome] : std::vector<Case>{
           {no_starttls, "starttls", std::nullopt, message(),
            "rejected: the mail server does not offer STARTTLS, so nothing was sent"},
           {wrong_certificate, "starttls", std::nullopt, message(), "retryable: SSL certificate problem"},
           {starttls, "starttls", "ana", message(), "rejected: 535 5.7.8 Authentication credentials invalid"},
           {starttls, "starttls", std::nullopt, message("reply-550@example.com"),
            "rejected: 550 5.1.1 no such mailbox here"},
           {starttls, "starttls", std::nullopt, message("reply-451@example.com"),
            "retryable: 451 4.3.0 try again later"},
           {starttls, "starttls", std::nullopt, message("data-550@example.com"),
            "rejected: 550 5.7.1 refused"},
           {silent, "tls", std::nullopt, message(), "retryable: the mail server did not answer within 1s"},
           {starttls, "starttls", std::nullopt, message("silent@example.com"),
            "retryable: the mail server did not answer within 1s"},
           // Refused before any connection: the password would cross in the clear.
           {no_starttls, "none", "ana", message(), "rejected: signing in needs STARTTLS or TLS"},
           {starttls, "STARTTLS", std::nullopt, message(), "rejected: unknown SMTP security \"STARTTLS\""},
           {starttls, "starttls", std::nullopt, unquoted,
            "rejected: the From address is not a valid address: the display name \"Harbour, Café\" holds a "
            "special character and is not quoted"},
           {starttls, "starttls", std::nullopt, unreadable, "rejected: the attachment was not readable"},
       }) {
    // Compares the beginning, since further text may follow, such as details of the certificate
    // problem. Where a user name is given the secret is "wrong", which brings the 535.
    EXPECT_THAT(failure_of(send(server, security, username, username ? "wrong" : "", what)),
                testing::StartsWith(outcome));
  }
  // Authorities that cannot be read leave nothing to check the server against.
  EXPECT_THAT(
      failure_of(send_smtp({.host = "localhost", .port = starttls.port, .security = "starttls"}, std::nullopt,
                           message(), {.authority_file = "/nonexistent/authority.pem"}, {}, waits(1s))),
      testing::StartsWith("rejected: TLS setup failed: "));
  // Covers the recipient refused after its data as well: a message the server turned down leaves
  // no envelope.
  for (const auto* server : {&starttls, &no_starttls, &wrong_certificate})
    EXPECT_EQ(server->envelopes().size(), 0u);

  EXPECT_EQ(
      failure_of(send_smtp({.host = "  ", .port = 25, .security = "none"}, std::nullopt, message(), {}, {})),
      "rejected: no SMTP host is configured");
}

TEST_F(SmtpSend, AServerSlowToConfirmTheMessageIsWaitedForAsTheRfcAsks) {
  // Past the ten seconds that a client once gave every answer, well within the ten minutes of the RFC.
  const MailServer server;
  // The empty limits stand for the defaults of `SmtpLimits` in place of the fixture's one second.
  // The server confirms after eleven seconds, so the test takes at least that long.
  const auto sent = send(server, "starttls", std::nullopt, std::nullopt, message("hold-11@example.com"), {});
  EXPECT_TRUE(sent) << failure_of(sent);
  EXPECT_EQ(server.envelopes().size(), 1u);
}

TEST_F(SmtpSend, AMessageWhoseEndIsNeverAnsweredMayHaveArrivedAndIsNotRetried) {
  const MailServer server;
  // Other answers may take three seconds but the confirmation only one, and the server withholds
  // it for four. So the wait that runs out is the one after the whole message, which gives
  // "unconfirmed" instead of "retryable".
  auto limits = waits(3s);
  limits.data_end = 1s;
  EXPECT_EQ(
      failure_of(send(server, "starttls", std::nullopt, std::nullopt, message("hold-4@example.com"), limits)),
      "unconfirmed: the mail server took the whole message but did not confirm it within 1s, so it may "
      "have arrived");
  // It did arrive: sending it again would have made a second copy.
  EXPECT_EQ(server.envelopes().size(), 1u);

  // A slow answer before the message's end leaves nothing behind, and may be tried again.
  auto short_commands = waits(3s);
  // Now the server is three seconds late with a reply that comes before the message's end, and a
  // command may take one.
  short_commands.command = 1s;
  EXPECT_EQ(failure_of(send(server, "starttls", std::nullopt, std::nullopt, message("slow-3@example.com"),
                            short_commands)),
            "retryable: the mail server did not answer within 1s");
  EXPECT_EQ(server.envelopes().size(), 1u);

  // curl counts the greeting into its connection: the greeting still gets the time of a command.
  const MailServer silent({.mode = "silent"});
  auto greeting = waits(1s);
  // Connecting has one second and a command two, so the "2s" in the message shows which of them
  // the greeting was given.
  greeting.command = 2s;
  EXPECT_EQ(failure_of(send(silent, "starttls", std::nullopt, std::nullopt, message(), greeting)),
            "retryable: the mail server did not answer within 2s");
}

TEST_F(SmtpSend, TheWholeExchangeHasADeadlineImplicitTlsSignsInAndPlainSmtpIsTheVenuesOwnChoice) {
  const MailServer starttls;
  // A reply after three seconds fits the five of a single wait but not the two of the whole
  // exchange, hence "did not finish" and not "did not answer".
  EXPECT_EQ(failure_of(send(starttls, "starttls", std::nullopt, std::nullopt, message("slow-3@example.com"),
                            waits(5s, 2s))),
            "retryable: the mail server did not finish within 2s");

  const MailServer implicit({.mode = "tls", .users = {"ana:secret"}});
  auto bare = message();
  // Blank HTML adds no alternative part, and without a file name the attachment is left out
  // although its bytes are still set. The parts read back at the end show both.
  bare.html = "  ";
  bare.attachment_filename.reset();
  bare.from = "till@harbour.example";
  // The wrong password goes first and leaves no envelope, so the one counted below belongs to the
  // second send.
  EXPECT_EQ(failure_of(send(implicit, "tls", "ana", "wrong", bare)),
            "rejected: 535 5.7.8 Authentication credentials invalid");
  EXPECT_TRUE(send(implicit, "tls", "ana", "secret", bare));
  const MailServer plain({.mode = "plain"});
  // A blank user name counts as none, so the secret goes unused and security "none" is accepted;
  // with a real name the same setting is refused in the cases above.
  EXPECT_TRUE(send(plain, "none", "  ", "ignored", bare));
  EXPECT_EQ(plain.envelopes().at(0)["user"], nullptr);
  ASSERT_EQ(implicit.envelopes().size(), 1);
  EXPECT_EQ(implicit.envelopes().at(0)["tls"], true);
  EXPECT_EQ(implicit.envelopes().at(0)["user"], "ana");
  const auto read = read_as_a_mail_program_would(plain.messages().at(0));
  EXPECT_EQ(json::to_text(read["parts"]),
            R"(["multipart/mixed",{"text":"Thank you.\r\nSee you soon.","type":"text/plain"}])");
}

/// An HTTPS server under the test authority, answering what `answer` says.
class Relay : public ::testing::Test {
 protected:
  // Has to run before `relay`, which takes the port from `server`.
  void serve(net::Server::Handler answer) {
    server = must(net::Server::start({.tls = net::TlsIdentity{must(read_file(mail.dir / "good.pem")),
                                                              must(read_file(mail.dir / "good-key.pem"))}},
                                     std::move(answer)));
  }

  Result<EmailHttpResponse> relay(EmailHttpRequest request, RelayLimits limits = {},
                                  UnansweredRequest unanswered = UnansweredRequest::MayHaveBeenTaken) {
    // The provider's name is routed to the local port, so the address, the Host header and the
    // certificate are treated as for the real host while the connection stays on loopback.
    return relay_http_request(
        client, request,
        {.loopback_hosts = {{"api.resend.com", server->port()}}, .authority_file = mail.authority()}, {},
        limits, unanswered);
  }

  std::string url(std::string_view path) const { return fmt::format("https://api.resend.com{}", path); }

  const MailServer mail{{.mode = "silent"}};  // for its authority and certificates
  net::HttpClient client;
  std::unique_ptr<net::Server> server;
  std::vector<net::Request> seen;
  std::mutex seen_mutex;
};

TEST_F(Relay, CarriesTheRequestAsComposedAndAnyStatusBack) {
  serve([&](const net::Request& request) {
    {
      // The handler may run on a thread other than the test's. A request is stored before its
      // answer goes out, so it is there once `relay` returns.
      const std::scoped_lock lock(seen_mutex);
      seen.push_back(request);
    }
    if (request.path == "/moved")
      return net::Response{.status = 302, .headers = {{"location", "/elsewhere"}}};
    if (request.path == "/latin")
      return net::Response{.status = 200, .headers = {{"content-type", "text/plain; ü"}}, .body = "caf\xe9"};
    return net::Response::json(422, R"({"message":"invalid from"})");
  });
  // The lower-case method goes out as POST. A body given as text wins over the base64 one, so the
  // unreadable value there causes no refusal. The 422 comes back as an answer, because a refusal
  // is for an exchange that yielded none.
  const auto answer =
      must(relay({.url = url("/emails"),
                  .method = "post",
                  .headers = {{"Authorization", "Bearer re_key"}, {"Content-Type", "application/json"}},
                  .body = R"({"to":"a@b.c"})",
                  .body_base64 = "not even read"}));
  EXPECT_EQ(json::to_text(answer),
            R"({"status":422,"contentType":"application/json","body":"{\"message\":\"invalid from\"}"})");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].header("authorization"), "Bearer re_key");
  EXPECT_EQ(seen[0].header("host"), "api.resend.com");
  EXPECT_EQ(seen[0].body, R"({"to":"a@b.c"})");

  // Without a text body the base64 is decoded, and the raw bytes are sent.
  must(relay({.url = url("/form"), .method = "PATCH", .body_base64 = base64(pdf)}));
  EXPECT_EQ(seen.at(1).body, pdf);

  // A redirect is an answer: following it would leave the host that was checked.
  EXPECT_EQ(must(relay({.url = url("/moved"), .method = "GET"})).status, 302);
  // The three are /emails, /form and /moved; a followed redirect would have added /elsewhere.
  EXPECT_EQ(seen.size(), 3u);
  // A content type with a letter outside ASCII is reported as null. The byte E9 by itself is not
  // UTF-8, so U+FFFD takes its place and the body can be written as JSON.
  EXPECT_EQ(json::to_text(must(relay({.url = url("/latin"), .method = "GET"}))),
            "{\"status\":200,\"contentType\":null,\"body\":\"caf\uFFFD\"}");
}

TEST_F(Relay, BoundsTheAnswerAndSaysWhyNoneCame) {
  serve([&](const net::Request& request) {
    // The path says how many bytes to answer, so /1000 gives a thousand. Zero adds a delay of 1.5
    // seconds, longer than the one second or 500 ms that the tests allow with it.
    const auto bytes = parse_integer(request.path.substr(1)).value_or(0);
    if (bytes == 0) std::this_thread::sleep_for(1500ms);
    return net::Response::text(200, std::string(static_cast<std::size_t>(bytes), 'x'));
  });
  const RelayLimits limits{.most_body_bytes = 1000, .default_timeout = 1s};
  // The limit is inclusive: 1000 bytes pass and 1001 do not.
  EXPECT_EQ(must(relay({.url = url("/1000"), .method = "GET"}, limits)).body.size(), 1000u);
  EXPECT_EQ(refusal_text(relay({.url = url("/1001"), .method = "GET"}, limits)),
            "the provider answered 1001 bytes — too large to read here");
  EXPECT_EQ(refusal_text(relay({.url = url("/300000"), .method = "GET"}, limits)),
            "the provider answered 300000 bytes — too large to read here");
  // The default limit is 2 * 1024 * 1024 = 2097152 bytes, inclusive as well.
  EXPECT_EQ(must(relay({.url = url("/2097152"), .method = "GET"})).body.size(), 2097152u);
  EXPECT_EQ(refusal_text(relay({.url = url("/2097153"), .method = "GET"})),
            "the provider answered 2097153 bytes — too large to read here");

  EXPECT_EQ(refusal_text(relay({.url = url("/0"), .method = "GET"}, limits)),
            "timed out — the sending service did not answer");
  // The request asks for two minutes, but `most_timeout` cuts that to half a second; otherwise the
  // answer would arrive after 1.5 seconds.
  EXPECT_EQ(refusal_text(relay({.url = url("/0"), .method = "GET", .timeout_ms = 120'000},
                               {.most_timeout = std::chrono::milliseconds(500)})),
            "timed out — the sending service did not answer");
  // Zero leaves no time at all. It means neither "unlimited" nor the default: /1 is answered
  // without delay and would succeed under both.
  EXPECT_EQ(refusal_text(relay({.url = url("/1"), .method = "GET", .timeout_ms = 0}, limits)),
            "timed out — the sending service did not answer");
  // A message that went out whole and was never answered may have been taken: it says so.
  EXPECT_EQ(refusal_text(relay({.url = url("/0"), .method = "POST", .body = R"({"to":"a@b.c"})"}, limits)),
            "timed out after the whole request was sent — the service may have accepted it");
  // The revenue service's client has words of its own for it.
  EXPECT_EQ(refusal_text(
                relay({.url = url("/0"), .method = "POST", .body = "{}"}, limits, UnansweredRequest::Failed)),
            "timed out — the sending service did not answer");
  EXPECT_EQ(refusal_text(relay({.url = url("/1"), .method = "BAD METHOD"})),
            "unsupported HTTP method \"BAD METHOD\"");
  EXPECT_EQ(refusal_text(relay({.url = url("/1"), .method = "POST", .body_base64 = "%%"})),
            "the request body was not readable");
  // This host is not among the routed ones, so the request goes to port 1 and not to the test
  // server.
  EXPECT_THAT(refusal_text(relay({.url = "https://localhost:1/", .method = "GET"})),
              testing::StartsWith("could not reach the sending service: "));
  // A line break in a value would end the header and begin another, so the request is refused.
  EXPECT_EQ(refusal_text(relay(
                {.url = "https://api.resend.com/1", .method = "GET", .headers = {{"X-Key", "a\r\nb"}}})),
            "request failed: invalid header");
  // The key in its headers would cross in the clear.
  for (const auto* url : {"http://api.resend.com/emails", "file:///etc/passwd", "api.resend.com/emails"})
    EXPECT_EQ(refusal_text(relay({.url = url, .method = "GET"})),
              fmt::format("refused: {} is not an https address", url));
}

TEST(RevenueServiceHosts, OnlyHttpsToTheServicesOwnHosts) {
  // What counts is the host itself. Upper case and a port are accepted, but the service's name
  // does not help as the front of a longer host, in the query, or after the slash that ends the
  // host, as in the sixth address. The last one has no scheme.
  for (const auto& [url, allowed] : std::vector<std::pair<std::string, bool>>{
           {"https://services.rs.ge/WayBillService/WayBillService.asmx", true},
           {"HTTPS://EAPI.RS.GE:8443/api/invoices?x=1", true},
           {"http://services.rs.ge/", false},
           {"https://services.rs.ge.example.com/", false},
           {"https://example.com/?services.rs.ge", false},
           {"https://user@evil.example/@services.rs.ge", false},
           {"services.rs.ge/api", false},
       }) {
    EXPECT_EQ(revenue_service_url_allowed(url), allowed) << url;
  }
}

}  // namespace
}  // namespace tessaron::app
