// Any bytes give a value or an error, never a crash: every error is one of the texts that users may see, with
// its place when it was read from text, and what was read can be written and read again unchanged. Text and
// a value parsed from it read to the same record. A pass over its shape ends where its whole read does.

#include <algorithm>
#include <cstdlib>

#include "json/json.h"
#include "json/text_source.h"
#include "model/envelope.h"

namespace tessaron {
namespace {

enum class Colour { Red, DarkBlue };
WIRE_NAMES(Colour, "red", "dark_blue");

struct Name : std::variant<std::string, Approval> {
  UNTAGGED_UNION(Name);
};

struct Answer : std::variant<std::monostate, Rejection, Event> {
  TAGGED_UNION(Answer, "kind", "none", "no", "yes");
};

struct Reply : std::variant<std::monostate, std::vector<Colour>> {
  ADJACENT_UNION(Reply, "kind", "value", "none", "colours");
};

/// The older shape of `Scaled`, which counted whole units and refused more than 200 of them.
struct Whole {
  RECORD(Whole, strict);
  FIELD(std::optional<u32>, milli);
  FIELD(std::optional<u8>, n);
};

struct Scaled {
  RECORD(Scaled);
  FIELD(u32, milli);

  using ReadAs = Whole;
  static Result<Scaled> from(Whole whole) {
    if (whole.n > 200) return failed("too many");
    return Scaled{whole.milli.value_or(whole.n.value_or(0) * 1000u)};
  }
};

struct Numbers {
  RECORD(Numbers, optional_tail);
  FIELD(std::int8_t, tiny);
  FIELD_OR(u16, port, 9100);
  FIELD(std::optional<i32>, small, read_alias("little"));
  FIELD(std::optional<u64>, large);
  FIELD(bool, flag, defaulted, omit_empty);
  FIELD(std::optional<std::optional<std::vector<Colour>>>, colours, sparse);
};

struct Everything {
  RECORD(Everything, defaulted);
  FIELD(std::vector<Everything>, more);
  FIELD(json::Map<Name>, names);
  FIELD(std::optional<Answer>, answer);
  FIELD(std::optional<Command>, command);
  using Measure = std::pair<u8, double>;
  FIELD(Measure, measure);
  FIELD(std::optional<Numbers>, numbers);
  FIELD(std::optional<Reply>, reply);
  using Fixed = std::array<Colour, 2>;
  FIELD(std::optional<Fixed>, fixed);
  FIELD(std::vector<Scaled>, scaled, omit_empty);
};

void require(bool holds) {
  if (!holds) std::abort();
}

constexpr std::string_view syntax_texts[] = {
    "EOF while parsing a list",
    "EOF while parsing an object",
    "EOF while parsing a string",
    "EOF while parsing a value",
    "expected `:`",
    "expected `,` or `]`",
    "expected `,` or `}`",
    "expected ident",
    "expected value",
    "invalid escape",
    "invalid number",
    "number out of range",
    "invalid unicode code point",
    "control character (\\u0000-\\u001F) found while parsing a string",
    "key must be a string",
    "lone leading surrogate in hex escape",
    "trailing comma",
    "trailing characters",
    "unexpected end of hex escape",
    "recursion limit exceeded"};

constexpr std::string_view data_openings[] = {
    "missing field `",   "duplicate field `",
    "unknown field `",   "invalid length ",
    "invalid type: ",    "invalid value: ",
    "unknown variant `", "data did not match any variant of untagged enum ",
    "too many"};

bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The message without " at line L column C", which every error read from text ends with.
std::string_view without_place(std::string_view message) {
  const auto at = message.rfind(" at line ");
  require(at != message.npos);
  const auto place = message.substr(at + 9);
  const auto column = place.find(" column ");
  require(column != place.npos && is_digits(place.substr(0, column)) && is_digits(place.substr(column + 8)));
  return message.substr(0, at);
}

/// Every error is one that users are meant to read, and of its proper class.
void require_stated(const json::ReadError& error, bool from_text) {
  const auto message = from_text ? without_place(error.message) : std::string_view(error.message);
  const bool is_syntax = std::ranges::find(syntax_texts, message) != std::end(syntax_texts);
  const bool is_data =
      std::ranges::any_of(data_openings, [&](auto opening) { return message.starts_with(opening); });
  require(is_syntax != is_data);
  require(is_syntax == (error.error_class == json::ReadError::Class::Syntax));
}

void check(std::string_view text) {
  // A pass over the shape alone ends where the whole read ends, wherever that succeeds.
  json::TextSource whole(text);
  json::TextSource shape(text);
  if (whole.skip_value()) require(shape.pass_over_value() && shape.mark().offset == whole.mark().offset);

  const auto value = json::parse(text);
  if (value) {
    require(json::parse(value->dump()) == *value);
  } else {
    require_stated(value.error(), true);
    require(value.error().error_class == json::ReadError::Class::Syntax);
  }
  const auto from_value = value ? json::from_value<Everything>(*value) : json::Read<Everything>();
  if (value && !from_value) require_stated(from_value.error(), false);

  const auto record = json::from_text<Everything>(text);
  if (!record) {
    require_stated(record.error(), true);
    return;
  }
  // A value skipped in text may nest deeper than a parsed value can.
  if (value) require(from_value && json::to_value(*from_value) == json::to_value(*record));
  // Writing fills in defaults, which can take a record at the limit of nesting over it.
  const auto again = json::from_text<Everything>(json::to_text(*record));
  require(again ? json::to_value(*again) == json::to_value(*record)
                : again.error().message.starts_with("recursion"));
}

}  // namespace
}  // namespace tessaron

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::check({data, size});
  return 0;
}
