#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/result.h"

/// One e-mail composed as the bytes that SMTP carries. Whatever the texts hold, each header stays one header:
/// a name or subject outside printable ASCII, a line break included, is written as encoded words.
namespace tessaron::net {

struct Mailbox {
  std::string name;  ///< Empty for a bare address.
  std::string address;
};

/// "Name <address>", "\"Name, Ltd\" <address>" or a bare address. A display name that holds a special
/// character such as a comma has to be quoted, as a mail server would insist.
Result<Mailbox> parse_mailbox(std::string_view text);

struct MailAttachment {
  std::string filename;
  std::string media_type;  ///< Already checked by `check_media_type`.
  std::string bytes;
};

/// "type/subtype", as a header can carry it; a failure says why.
Result<std::string> check_media_type(std::string_view text);

struct MailContent {
  Mailbox from;
  Mailbox to;
  std::optional<Mailbox> reply_to;
  std::optional<Mailbox> bcc;  ///< Only in the envelope, never in a header.
  std::string subject;
  std::string text;
  std::optional<std::string> html;
  std::optional<MailAttachment> attachment;
};

struct ComposedMail {
  std::string sender;                   ///< The envelope's.
  std::vector<std::string> recipients;  ///< The envelope's: To, then Bcc.
  std::string message_id;               ///< "<…@…>": a digest of the content, the same for every attempt.
  std::string data;                     ///< Headers and body, lines ending in CR LF.
};

/// `date` goes only into the Date header; everything else follows from the content, so that a message sent
/// again after a lost answer is the same message with the same id.
ComposedMail compose_mail(const MailContent& content, Instant date);

}  // namespace tessaron::net
