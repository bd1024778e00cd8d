#pragma once

#include "json/record.h"

/// How the venue sends its documents by e-mail, as the e-mail settings page writes it. The SMTP password or
/// the sending service's API key is no part of these: each device keeps its own in its secret store.
namespace tessaron {

struct EmailSender {
  RECORD(EmailSender, "Who the venue's mail comes from.");
  FIELD(std::optional<std::string>, from_name, lenient, omit_absent, "The name shown beside the address.");
  FIELD(std::optional<std::string>, from_address, lenient, omit_absent, "The address mail is sent as.");
  FIELD(std::optional<std::string>, reply_to, lenient, omit_absent, "Where answers go, when not the sender.");
  FIELD(std::optional<std::string>, bcc, lenient, omit_absent,
        "An address of the venue that gets a blind copy.");
};

/// One shape for every sending path; which fields count follows `kind`.
struct EmailTransport {
  RECORD(EmailTransport, "How the venue's mail leaves: its own mail server or a sending service.");
  // Text: a path this release does not know reads as a path that is not configured.
  FIELD(std::string, kind, "smtp, resend, sendgrid, postmark or mailgun.");
  FIELD(std::optional<std::string>, host, lenient, omit_absent, "The mail server (smtp).");
  FIELD(std::optional<i64>, port, lenient, omit_absent, "The mail server's port (smtp).");
  FIELD(std::optional<std::string>, security, lenient, omit_absent, "starttls, tls or none (smtp).");
  FIELD(std::optional<std::string>, username, lenient, omit_absent, "The account to sign in with (smtp).");
  FIELD(std::optional<std::string>, domain, lenient, omit_absent, "The sending domain (mailgun).");
  FIELD(std::optional<std::string>, region, lenient, omit_absent, "eu or us (mailgun).");
};

struct EmailWording {
  RECORD(EmailWording, "The venue's own wording of one kind of message in one language.");
  FIELD(std::optional<std::string>, subject, lenient, omit_absent, "Blank uses the wording that ships.");
  FIELD(std::optional<std::string>, intro, lenient, omit_absent, "Blank uses the wording that ships.");
  FIELD(std::optional<std::string>, footer, lenient, omit_absent,
        "Present, even empty, replaces the default.");
};

/// By kind of message, then by language.
using EmailTemplates = json::Map<json::Map<EmailWording>>;
/// By kind of message: false alone keeps the document from offering Email.
using EmailDocuments = json::Map<bool>;

}  // namespace tessaron
