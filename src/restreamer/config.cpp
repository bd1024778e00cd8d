/*
 * Reads the configuration line by line as a small subset of YAML. Each value is unquoted, then
 * stored under its section and key joined by a dot, with numbers held to a range. Fields start at
 * their defaults and change only when a line names them; the first error ends the reading.
 */
#include "restreamer/config.h"

#include "base/files.h"
#include "base/text.h"

namespace tessaron::restreamer {
namespace {

/// A double-quoted value with its backslash escapes undone, or a bare one as it stands.
Result<std::string> scalar(std::string_view text, std::size_t line) {
  // A bare value is kept whole, including any # note after it.
  if (!text.starts_with('"')) return std::string(text);
  std::string value;
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == '"') {
      if (!is_blank(text.substr(at + 1))) return failed("line {}: text after the closing quote", line);
      return value;
    }
    // The character after a backslash is taken literally: \" gives a quote and \n the letter n. A
    // backslash at the very end leaves the quote unclosed.
    if (text[at] == '\\') {
      ++at;
      if (at == text.size()) break;
    }
    value += text[at];
  }
  return failed("line {}: the quote is never closed", line);
}

// Both bounds are allowed values.
Result<u64> count(const std::string& value, std::string_view key, u64 lowest, u64 highest) {
  const auto number = parse_unsigned(value);
  if (!number || *number < lowest || *number > highest)
    return failed("{} must be a whole number from {} to {}", key, lowest, highest);
  return *number;
}

Result<> apply(Config& config, std::string_view key, const std::string& value) {
  if (key == "api.listen") {
    // The last colon separates the port, so [::1]:11984 splits into [::1] and 11984. With nothing
    // before it, as in :11984, the default host stays.
    const auto colon = value.rfind(':');
    if (colon == std::string::npos) return failed("api.listen must be an address and a port");
    if (colon > 0) config.host = value.substr(0, colon);
    // The upper bound of 65535 is what keeps the cast to u16 from losing digits.
    config.port = static_cast<u16>(TRY(count(value.substr(colon + 1), key, 1, 65535)));
  } else if (key == "api.origin") {
    config.origin = value;
  } else if (key == "limits.streams") {
    config.limits.streams = TRY(count(value, key, 1, 1024));
  } else if (key == "limits.viewers") {
    config.limits.viewers_per_stream = TRY(count(value, key, 1, 256));
  } else if (key == "limits.queue") {
    config.limits.queued_fragments = TRY(count(value, key, 1, 256));
  } else if (key == "limits.linger_ms") {
    config.limits.linger = Duration(TRY(count(value, key, 10, 3'600'000)));
  } else if (key == "limits.silence_ms") {
    config.limits.silence = Duration(TRY(count(value, key, 10, 600'000)));
  }
  // A key that matched no branch also ends here, as success.
  return {};
}

}  // namespace

Result<Config> parse_config(std::string_view text) {
  Config config;
  std::string section;
  std::size_t number = 0;
  for (const auto line : split(text, '\n')) {
    // Counts blank and comment lines too, so that errors name the line as an editor shows it.
    ++number;
    const auto content = trim(line);
    if (content.empty() || content.starts_with('#')) continue;
    const auto colon = content.find(':');
    if (colon == std::string::npos) return failed("line {}: expected \"key: value\"", number);
    const auto key = content.substr(0, colon);
    const auto rest = trim(std::string_view(content).substr(colon + 1));
    // Tests the untrimmed line, as the indentation is gone from content. Only a leading space
    // marks a key within a section; a tab does not.
    if (!line.starts_with(' ')) {
      section = key;
      if (!rest.empty()) TRY(apply(config, key, TRY(scalar(rest, number))));
      continue;
    }
    // Under "api:", an indented listen becomes api.listen. The value is unquoted first, so a
    // broken quote fails even for a key that is otherwise passed over.
    TRY(apply(config, section + "." + key, TRY(scalar(rest, number))));
  }
  return config;
}

Result<Config> read_config(const std::filesystem::path& file) {
  const auto text = read_file(file);
  if (!text) return failed("could not read {}: {}", file.string(), text.error().message);
  return parse_config(*text);
}

}  // namespace tessaron::restreamer
