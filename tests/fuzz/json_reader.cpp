// Any bytes give a value or an error, and what was read can be written and read again unchanged.

#include <cstdlib>

#include "json/json.h"
#include "model/envelope.h"

namespace tessaron {
namespace {

struct Name : std::variant<std::string, Approval> {
  UNTAGGED_UNION(Name);
};

struct Answer : std::variant<std::monostate, Rejection, Event> {
  TAGGED_UNION(Answer, "kind", "none", "no", "yes");
};

struct Everything {
  RECORD(Everything, defaulted);
  FIELD(std::vector<Everything>, more);
  FIELD(json::Map<Name>, names);
  FIELD(std::optional<Answer>, answer);
  FIELD(std::optional<Command>, command);
  using Measure = std::pair<u8, double>;
  FIELD(Measure, measure);
};

void require(bool holds) {
  if (!holds) std::abort();
}

void check(std::string_view text) {
  const auto value = json::parse(text);
  if (value) {
    require(json::parse(value->dump()) == *value);
    (void)json::from_value<Everything>(*value);
  } else {
    require(value.error().error_class == json::ReadError::Class::Syntax);
  }
  if (const auto record = json::from_text<Everything>(text)) {
    // Writing fills in defaults, which can take a record at the limit of nesting over it.
    const auto again = json::from_text<Everything>(json::to_text(*record));
    require(again ? json::to_value(*again) == json::to_value(*record)
                  : again.error().message.starts_with("recursion"));
  }
}

}  // namespace
}  // namespace tessaron

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::check({data, size});
  return 0;
}
