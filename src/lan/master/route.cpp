/*
 * Turns request bodies and queries into typed records and builds the JSON answers that handlers
 * send back. A reader fills the caller's target through its `json::Type` description and returns
 * either nothing or a finished refusal, which a handler passes on with TRY. Requests that cannot
 * be read are refused in plain text, while `error_response` builds the errors that carry a code in
 * JSON.
 */
#include "lan/master/route.h"

#include <algorithm>

#include "base/text.h"
#include "net/http.h"

namespace tessaron::lan {
namespace {

std::unexpected<net::Response> plain_refusal(int status, std::string text) {
  return std::unexpected(net::Response::text(status, std::move(text)));
}

// Parameters after the first semicolon and letter case do not count, so "Application/Problem+JSON;
// charset=utf-8" passes, while "text/json" does not.
bool declares_json(const net::Request& request) {
  const auto header = request.header("content-type");
  const auto type = ascii_lower(trim(header.substr(0, header.find(';'))));
  return type == "application/json" || (type.starts_with("application/") && type.ends_with("+json"));
}

// Called only once parsing has failed, so text that is all digits after its sign must be out of
// range, and the sign tells at which end. "12a" is an invalid digit, and a minus with thirty nines
// is too small.
std::string_view why_no_integer(std::string_view text) {
  if (text.empty()) return "cannot parse integer from empty string";
  const bool is_negative = text.starts_with('-');
  if (is_negative || text.starts_with('+')) text.remove_prefix(1);
  if (!is_digits(text)) return "invalid digit found in string";
  return is_negative ? "number too small to fit in target type" : "number too large to fit in target type";
}

/// Fills a text or whole number from the value of a pair, or tells why it cannot.
std::optional<std::string_view> read_query_value(const json::Type& type, void* target,
                                                 const std::string& text) {
  using Kind = json::Type::Kind;
  switch (type.kind) {
    case Kind::String: *static_cast<std::string*>(target) = text; return std::nullopt;
    // The optional is given a value first and that value is then filled. An optional number sent
    // with empty text is therefore refused, not taken as absent.
    case Kind::Optional: return read_query_value(type.element(), type.emplace(target, 0), text);
    case Kind::Integer: {
      const auto number = parse_integer(text);
      if (!number) return why_no_integer(text);
      if (*number < type.min) return "number too small to fit in target type";
      // The upper bound is unsigned, so only a positive number is cast for the comparison; -1
      // would otherwise turn into the largest u64. With a bound of 65535, 70000 is refused here,
      // before `store` runs.
      if (*number > 0 && static_cast<u64>(*number) > type.max)
        return "number too large to fit in target type";
      type.store(target, *number);
      return std::nullopt;
    }
    default: return "a query holds only texts and whole numbers";
  }
}

}  // namespace

net::Response error_response(int status, std::string_view code, std::string_view message) {
  return json_response(status, json::Object{{"error", json::Object{{"code", code}, {"message", message}}}});
}

net::Response internal_error_response(std::string_view operation, const Error& error) {
  log::error("{} failed: {}", operation, error.describe());
  return error_response(500, "INTERNAL", "internal error");
}

net::Response json_response(int status, const json::Value& body) {
  return net::Response::json(status, body.dump());
}

Answered<void> refuse_browser_origin(const net::Request& request) {
  const auto origin = request.headers.find("origin");
  if (origin == request.headers.end()) return {};
  log::warn("agent: refused a request carrying Origin {}", origin->second);
  return std::unexpected(error_response(403, "FORBIDDEN", "this endpoint does not serve browser origins"));
}

Answered<void> read_json_body(const net::Request& request, const json::Type& type, void* target) {
  if (!declares_json(request)) {
    return plain_refusal(415, "Expected request with `Content-Type: application/json`");
  }
  // From a stranger on the network: no key counts twice, in a record or in a value that it holds whole.
  const auto read = json::read_text(type, target, request.body, json::UniqueKeys);
  if (read) return {};

  const auto& error = read.error();
  const auto cause = error.path.empty() ? error.message : error.path + ": " + error.message;
  // Text that is not JSON at all gives 400, and JSON that does not fit the type gives 422. The
  // path to the offending value, where there is one, leads the message.
  if (error.error_class == json::ReadError::Class::Syntax) {
    return plain_refusal(400, "Failed to parse the request body as JSON: " + cause);
  }
  return plain_refusal(422, "Failed to deserialize the JSON body into the target type: " + cause);
}

Answered<void> require_text_query(const net::Request& request) {
  for (const auto pair : split(request.query_text, '&')) {
    // Plus signs become spaces before the escapes are decoded, so an escaped plus, %2B, stays a
    // plus. The whole pair is checked, its name included.
    if (!net::percent_decode_text(replace_all(pair, "+", " ")))
      return plain_refusal(400, "Failed to deserialize query string: a value is not percent-encoded text");
  }
  return {};
}

// Fields are written as their pairs are met, so a refusal can leave the target partly filled;
// `read_request` then drops it.
Answered<void> read_query(const net::Request& request, const json::Type& type, void* target) {
  const auto refusal = [](const std::string& cause) {
    return plain_refusal(400, "Failed to deserialize query string: " + cause);
  };
  // Runs parallel to `type.fields`: it catches a repeated name in the first loop and a missing one
  // in the second. For a field `limit`, "limit=1&limit=2" is refused at the second pair.
  std::vector<bool> seen(type.fields.size());
  for (const auto& [name, value] : net::query_pairs(request.query_text)) {
    const auto field = std::ranges::find(type.fields, name, &json::Field::key);
    if (field == type.fields.end()) continue;
    const auto index = static_cast<std::size_t>(field - type.fields.begin());
    if (seen[index]) return refusal(fmt::format("duplicate field `{}`", field->key));
    seen[index] = true;
    // A value is read as text, and bytes that are no UTF-8 become U+FFFD.
    const auto text = with_invalid_utf8_replaced(value);
    if (const auto refused = read_query_value(field->type(), field->in(target), text)) {
      return refusal(fmt::format("{}: {}", field->key, *refused));
    }
  }
  for (std::size_t index = 0; index < seen.size(); ++index) {
    const auto& field = type.fields[index];
    // A field that may be missing keeps the value the target came with, which from `read_request`
    // is its value-initialized one.
    if (!seen[index] && !field.may_be_missing()) return refusal(fmt::format("missing field `{}`", field.key));
  }
  return {};
}

}  // namespace tessaron::lan
