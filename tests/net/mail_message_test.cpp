/*
 * Checks the reading of mail addresses and the composing of a message from them. Composing returns
 * the message data and the recipient list separately, which is how a blind copy reaches its
 * recipient without showing in the headers.
 */
#include "net/mail_message.h"

#include "base/text.h"
#include "support/support.h"

namespace tessaron::net {
namespace {

using test::must;

// Brackets around both parts make an empty name or a leftover space visible in a comparison.
std::string outcome(std::string_view text) {
  const auto mailbox = parse_mailbox(text);
  if (!mailbox) return "refused: " + mailbox.error().message;
  return fmt::format("[{}] <{}>", mailbox->name, mailbox->address);
}

TEST(Mailbox, TakesTheTwoFormsAndRefusesWhatAServerWould) {
  // A comma in an unquoted name is refused, while the quoted form accepts it and loses its quotes
  // and escapes.
  for (const auto& [text, read] : std::vector<std::pair<std::string, std::string>>{
           {" ana@example.com ", "[] <ana@example.com>"},
           {"Harbour Café <till@harbour.example>", "[Harbour Café] <till@harbour.example>"},
           {R"("Harbour, \"The\" Café" <till@harbour.example>)",
            R"([Harbour, "The" Café] <till@harbour.example>)"},
           {"Harbour, Café <till@harbour.example>",
            "refused: the display name \"Harbour, Café\" holds a special character and is not quoted"},
           {"Harbour <till@harbour.example", "refused: the address is not closed by \">\""},
           {"till@", "refused: till@ has no domain"},
           {"ti ll@harbour.example",
            "refused: ti ll@harbour.example has characters that an address cannot hold"},
           {"till@harbour.example\r\nBcc: x@y.z",
            "refused: till@harbour.example\r\nBcc: x@y.z has characters that an address cannot hold"},
           {"ünï@harbour.example", "refused: ünï@harbour.example has characters that an address cannot hold"},
       }) {
    EXPECT_EQ(outcome(text), read) << text;
  }
}

TEST(ComposedMail, KeepsEachHeaderOneLineAndTheBlindCopyOutOfThem) {
  // The line breaks in the name and subject would start new headers if they were copied through
  // unchanged.
  const MailContent content{
      .from = must(parse_mailbox("\"Harbour\r\nBcc: thief@example.com\" <till@harbour.example>")),
      .to = must(parse_mailbox("guest@example.com")),
      .bcc = must(parse_mailbox("books@harbour.example")),
      .subject = "Receipt\nX-Injected: yes",
      .text = "Thank you."};
  const auto mail = compose_mail(content, Instant{});
  const auto headers = mail.data.substr(0, mail.data.find("\r\n\r\n"));
  std::vector<std::string> names;
  // A line that starts with a space continues the header before it, so it has no name to collect.
  for (const auto line : split(headers, '\n')) {
    if (!line.starts_with(' ')) names.emplace_back(line.substr(0, line.find(':')));
  }
  EXPECT_EQ(join(names, ","), "From,To,Subject,Date,Message-ID,MIME-Version,Content-Type");
  EXPECT_EQ(mail.recipients, (std::vector<std::string>{"guest@example.com", "books@harbour.example"}));
  // The subject is sent as an encoded word, so its line break never appears literally.
  EXPECT_THAT(headers, testing::HasSubstr("Subject: =?utf-8?B?"));

  // The same content is the same message, whenever it is sent.
  const auto later = compose_mail(content, Instant{} + std::chrono::hours(5));
  // The id depends on the content and not on the time; one changed character gives a new one.
  EXPECT_EQ(later.message_id, mail.message_id);
  auto changed = content;
  changed.text = "Thank you!";
  EXPECT_NE(compose_mail(changed, Instant{}).message_id, mail.message_id);
}

}  // namespace
}  // namespace tessaron::net
