/*
 * Carries a composed message to the wire along one of two paths. A sending service is reached by
 * an HTTP request and answers with a response; the venue's mail server takes a config and a
 * message and ends in a send result or a failure. The paths judge the outcome in different places:
 * an HTTP status comes back unjudged, while an SMTP failure arrives already sorted into a kind.
 */
#pragma once

#include "json/record.h"
#include "model/header_line.h"

/// What the front end hands the native side to put on the wire for the outboxes, and what comes back. The
/// native side knows no provider: the requests are composed in the front end and carried as they are.
namespace tessaron {

struct EmailHttpRequest {
  RECORD(EmailHttpRequest);
  FIELD(std::string, url, "Absolute, composed in full by the front end.");
  FIELD(std::string, method);
  // Pairs in a vector, since a map could lose their order or a repeated name. Treat the whole list
  // as secret, as nothing here tells which pair holds the credential.
  FIELD(
      std::vector<HeaderLine>, headers,
      "(name, value) pairs, sent in this order. The credential is among them; the native side does not know "
      "which header carries it.");
  FIELD(std::optional<std::string>, body);
  FIELD(std::optional<std::string>, body_base64,
        "A body that is not text, such as a multipart form with a PDF part, in standard base64. Ignored when "
        "`body` is present.");
  // In milliseconds, so the limits are 20000 and 60000; asking for 90000 gets no more than 60000.
  FIELD(std::optional<u32>, timeout_ms, "For the whole request: 20 seconds when absent, 60 at most.");
};

// A 500 comes back through this record just as a 200 does, so having a response does not mean that
// the mail was taken.
struct EmailHttpResponse {
  RECORD(EmailHttpResponse);
  FIELD(u16, status, "Any status is an answer; judging it is the caller's.");
  FIELD(std::optional<std::string>, content_type);
  FIELD(std::string, body, "As UTF-8 text, never base64; a byte sequence that is not UTF-8 reads as U+FFFD.");
};

struct SmtpConfig {
  RECORD(SmtpConfig, "The venue's own mail server. The password is never part of it.");
  FIELD(std::string, host);
  // Narrower than the `i64` port of the settings: 70000 fits there but not here, so the value
  // needs a range check on the way.
  FIELD(u16, port);
  // Optional in `EmailTransport` but required here, so whoever builds this config has to settle on
  // a value first.
  FIELD(std::string, security,
        "\"starttls\", \"tls\" or \"none\", written out: no encryption is always a choice, never a missing "
        "key. Signing in needs one of the first two.");
  FIELD(std::optional<std::string>, username, "Absent or blank: no sign-in.");
};

struct SmtpMessage {
  RECORD(SmtpMessage);
  FIELD(std::string, from, "\"Name <address>\" or a bare address.");
  FIELD(std::string, to);
  FIELD(std::optional<std::string>, reply_to);
  FIELD(std::optional<std::string>, bcc);
  FIELD(std::string, subject);
  FIELD(std::string, text);
  FIELD(std::optional<std::string>, html, "Absent or blank: plain text only.");
  FIELD(std::optional<std::string>, attachment_filename);
  FIELD(std::optional<std::string>, attachment_mime, "\"application/pdf\" when absent.");
  FIELD(std::optional<std::string>, attachment_base64,
        "Sent only together with a file name; standard base64 with padding.");
};

struct SmtpSendResult {
  RECORD(SmtpSendResult);
  FIELD(std::string, message, "The mail server's reply to the accepted message, its lines joined by blanks.");
};

struct SmtpFailure {
  RECORD(SmtpFailure,
         "A classified SMTP failure in the outbox's words: \"retryable\", \"rejected\", or \"unconfirmed\" "
         "when the whole message went out and its end was never answered, so that it may have arrived and is "
         "not to be sent again by itself.");
  // Decides what happens next, so the exact word matters: only \"retryable\" leaves room for
  // another automatic attempt.
  FIELD(std::string, kind);
  FIELD(std::string, message);
};

}  // namespace tessaron
