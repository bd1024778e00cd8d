/*
 * Checks mailboxes and media types, and composes a complete mail with its headers, text, optional
 * HTML and optional attachment. The content is hashed first, and the Message-ID and boundaries are
 * cut from that digest, so composing the same content again gives the same ones even with another
 * date. Texts and the attachment travel as base64, while names and the subject are quoted or
 * encoded when plain ASCII will not do.
 */
#include "net/mail_message.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::net {
namespace {

constexpr std::string_view crlf = "\r\n";

bool is_printable_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f; });
}

/// RFC 5322's specials, which an unquoted display name may not hold.
bool is_special(char c) {
  return std::string_view("()<>[]:;@\\,\"").contains(c);
}

// Includes the dot, so callers that care where dots stand must test that themselves.
bool is_atext(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-/=?^_`{|}~.").contains(c);
}

// Accepts unquoted local parts and ASCII domains only. Blanks, line breaks and angle brackets fail
// both character tests, so an address that passes can stand in a header as it is.
Result<std::string> check_address(std::string_view address) {
  if (address.empty()) return failed("the address is empty");
  const auto at = address.rfind('@');
  if (at == address.npos || at == 0 || at + 1 == address.size()) return failed("{} has no domain", address);
  const auto local = address.substr(0, at);
  const auto domain = address.substr(at + 1);
  if (!std::ranges::all_of(local, is_atext) || local.starts_with('.') || local.ends_with('.') ||
      local.contains(".."))
    return failed("{} has characters that an address cannot hold", address);
  const auto is_domain_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  };
  if (!std::ranges::all_of(domain, is_domain_char) || domain.starts_with('.') || domain.ends_with('.') ||
      domain.contains(".."))
    return failed("{} has a domain that is not valid", address);
  return std::string(address);
}

Result<std::string> unquoted_name(std::string_view name) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    std::string plain;
    for (std::size_t index = 1; index + 1 < name.size(); ++index) {
      // The bound keeps a backslash from taking the closing quotation mark as its escaped
      // character.
      if (name[index] == '\\' && index + 2 < name.size()) {
        plain += name[++index];
      } else if (name[index] == '"') {
        return failed("the display name has a stray quotation mark");
      } else {
        plain += name[index];
      }
    }
    return plain;
  }
  if (std::ranges::any_of(name, is_special))
    return failed("the display name \"{}\" holds a special character and is not quoted", name);
  return std::string(name);
}

/// Encoded words of at most 75 characters, each holding whole UTF-8 characters.
std::string encoded_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // The frame adds 12 characters to the 60, which makes 72. As 45 is a multiple of 3, a full word
  // needs no padding.
  constexpr std::size_t most_bytes = 45;  // 60 base64 characters within "=?utf-8?B?…?="
  while (start < text.size()) {
    auto end = std::min(start + most_bytes, text.size());
    // Steps back while the next word would begin inside a character: after 44 letters, a two-byte
    // "é" would be split at 45, so the cut moves to 44. The lower bound leaves each word at least
    // one byte, so the loop advances even on malformed text.
    while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    words.push_back(fmt::format("=?utf-8?B?{}?=", base64(text.substr(start, end - start))));
    start = end;
  }
  // Each word gets a folded line of its own. Readers drop the white space between neighbouring
  // encoded words, so the text joins up again.
  return join(words, "\r\n ");
}

/// A header's free text: as it stands when that is safe, encoded otherwise.
std::string header_text(std::string_view text) {
  // A line break is not printable and thus gets encoded, so it cannot begin another header. Text
  // holding "=?" is encoded because a reader might take it for an encoded word. The length limit
  // stays below the 998 characters that a mail line may have.
  if (is_printable_ascii(text) && text.size() <= 900 && !text.contains("=?")) return std::string(text);
  return encoded_words(text);
}

std::string mailbox_header(const Mailbox& mailbox) {
  if (mailbox.name.empty()) return mailbox.address;
  if (is_printable_ascii(mailbox.name) && !mailbox.name.contains("=?") && mailbox.name.size() <= 200) {
    std::string quoted = "\"";
    for (const char c : mailbox.name) {
      // Inside quotation marks only these two need a backslash; commas and brackets may stand as
      // they are.
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return fmt::format("{}\" <{}>", quoted, mailbox.address);
  }
  return fmt::format("{} <{}>", encoded_words(mailbox.name), mailbox.address);
}

/// A file name as a parameter: quoted when it is plain, else in the UTF-8 form of RFC 2231.
std::string filename_parameter(std::string_view key, std::string_view name) {
  if (is_printable_ascii(name) && !name.contains('"') && !name.contains('\\'))
    return fmt::format("{}=\"{}\"", key, name);
  std::string escaped;
  for (const unsigned char c : name) {
    // These three have a meaning in the extended form: "%" starts an escape, and the apostrophe
    // sets off charset and language. "é.pdf" becomes filename*=utf-8''%C3%A9.pdf.
    if (is_atext(static_cast<char>(c)) && c != '%' && c != '\'' && c != '*') {
      escaped += static_cast<char>(c);
    } else {
      escaped += fmt::format("%{:02X}", c);
    }
  }
  return fmt::format("{}*=utf-8''{}", key, escaped);
}

std::string base64_lines(std::string_view bytes) {
  const auto encoded = base64(bytes);
  std::string lines;
  // Cuts after every 76 characters, the most that MIME allows in a base64 line: 100 characters
  // give lines of 76 and 24. The last line ends in CR LF too, and empty input gives no line.
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    lines += encoded.substr(at, 76);
    lines += crlf;
  }
  return lines;
}

/// Text travels with its lines ending in CR LF, as mail's canonical form has them.
std::string text_part(std::string_view subtype, std::string_view body) {
  std::string canonical;
  for (std::size_t index = 0; index < body.size(); ++index) {
    // Adds a CR only where one is missing: "a\nb\r\n" becomes "a\r\nb\r\n". The index test guards
    // the look back at the first character.
    if (body[index] == '\n' && (index == 0 || body[index - 1] != '\r')) canonical += '\r';
    canonical += body[index];
  }
  return fmt::format("Content-Type: text/{}; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n{}",
                     subtype, base64_lines(canonical));
}

// The result starts with its own Content-Type header, so it can serve as a part of another
// multipart or follow directly on the mail's headers.
std::string multipart(std::string_view subtype, std::string_view boundary,
                      std::initializer_list<std::string> parts) {
  std::string body = fmt::format("Content-Type: multipart/{}; boundary=\"{}\"\r\n\r\n", subtype, boundary);
  for (const auto& part : parts) body += fmt::format("--{}\r\n{}\r\n", boundary, part);
  return body + fmt::format("--{}--\r\n", boundary);
}

std::string content_digest(const MailContent& content) {
  std::string all;
  // The length before each piece keeps neighbours apart: "ab" and "c" give "2:ab" and "1:c", while
  // "a" and "bc" give "1:a" and "2:bc". Changing the fields or their order changes the Message-ID
  // of every mail.
  const auto add = [&](std::string_view piece) { all += fmt::format("{}:{}\n", piece.size(), piece); };
  for (const auto* mailbox : {&content.from, &content.to}) {
    add(mailbox->name);
    add(mailbox->address);
  }
  add(content.reply_to ? content.reply_to->address : "");
  add(content.bcc ? content.bcc->address : "");
  add(content.subject);
  add(content.text);
  add(content.html.value_or(""));
  if (content.attachment) {
    add(content.attachment->filename);
    add(content.attachment->media_type);
    add(content.attachment->bytes);
  }
  return sha256_hex(all);
}

}  // namespace

Result<Mailbox> parse_mailbox(std::string_view text) {
  const auto whole = trim(text);
  if (!whole.contains('<') && !whole.contains('>')) {
    return Mailbox{.address = TRY(check_address(whole))};
  }
  // The last "<" opens the address, so a quoted name may hold one itself.
  const auto open = whole.rfind('<');
  if (open == whole.npos || !whole.ends_with('>')) return failed("the address is not closed by \">\"");
  const auto address = trim(whole.substr(open + 1, whole.size() - open - 2));
  return Mailbox{.name = TRY(unquoted_name(trim(whole.substr(0, open)))),
                 .address = TRY(check_address(address))};
}

Result<std::string> check_media_type(std::string_view text) {
  const auto is_token = [](std::string_view part) {
    return !part.empty() && std::ranges::all_of(part, [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             std::string_view("!#$&^_.+-").contains(c);
    });
  };
  const auto slash = text.find('/');
  if (slash == text.npos) return failed("a media type is a type and a subtype joined by \"/\"");
  // Parameters are refused, since neither ";" nor a blank is allowed, and so is a second slash,
  // which would fall into the subtype.
  if (!is_token(text.substr(0, slash)) || !is_token(text.substr(slash + 1)))
    return failed("a media type holds letters, digits and a few signs only");
  return ascii_lower(text);
}

ComposedMail compose_mail(const MailContent& content, Instant date) {
  const auto digest = content_digest(content);
  const auto domain = content.from.address.substr(content.from.address.rfind('@') + 1);
  // The Message-ID takes the first 32 hex digits of the digest and the boundaries the next 24, so
  // the two do not overlap.
  ComposedMail mail{.sender = content.from.address,
                    .recipients = {content.to.address},
                    .message_id = fmt::format("<{}@{}>", digest.substr(0, 32), domain)};
  // The blind copy appears only among the recipients; the headers below do not name it.
  if (content.bcc) mail.recipients.push_back(content.bcc->address);

  // The boundaries follow from the content too, and never occur inside base64.
  const auto boundary = [&](int depth) { return fmt::format("=_{}_{}", digest.substr(32, 24), depth); };
  // The plain text comes first because in an alternative the last part that a reader can show is
  // the preferred one. HTML of nothing but white space counts as absent.
  auto body = content.html && !trim(*content.html).empty()
                  ? multipart("alternative", boundary(2),
                              {text_part("plain", content.text), text_part("html", *content.html)})
                  : multipart("mixed", boundary(2), {text_part("plain", content.text)});
  if (content.attachment) {
    const auto& file = *content.attachment;
    auto part = fmt::format(
        "Content-Type: {}; {}\r\nContent-Disposition: attachment; {}\r\nContent-Transfer-Encoding: base64\r\n\r\n{}",
        file.media_type, filename_parameter("name", file.filename),
        filename_parameter("filename", file.filename), base64_lines(file.bytes));
    // The text parts become the first part of an outer multipart. Its boundary ends in another
    // depth, so the inner closing line does not end the outer one.
    body = multipart("mixed", boundary(1), {std::move(body), std::move(part)});
  }

  auto& data = mail.data;
  data += fmt::format("From: {}\r\n", mailbox_header(content.from));
  data += fmt::format("To: {}\r\n", mailbox_header(content.to));
  if (content.reply_to) data += fmt::format("Reply-To: {}\r\n", mailbox_header(*content.reply_to));
  data += fmt::format("Subject: {}\r\n", header_text(content.subject));
  data += fmt::format("Date: {}\r\n", format_utc(date, "%a, %d %b %Y %H:%M:%S +0000"));
  data += fmt::format("Message-ID: {}\r\n", mail.message_id);
  data += "MIME-Version: 1.0\r\n";
  // The body brings its own Content-Type line and the blank line that ends the headers, so further
  // headers must be added before it.
  data += body;
  return mail;
}

}  // namespace tessaron::net
