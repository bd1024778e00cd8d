#include "lan/master/route.h"

#include "base/text.h"

namespace tessaron::lan {
namespace {

std::unexpected<net::Response> plain_refusal(int status, std::string text) {
  return std::unexpected(net::Response::text(status, std::move(text)));
}

bool declares_json(const net::Request& request) {
  const auto header = request.header("content-type");
  const auto type = ascii_lower(trim(header.substr(0, header.find(';'))));
  return type == "application/json" || (type.starts_with("application/") && type.ends_with("+json"));
}

std::string_view why_no_integer(std::string_view text) {
  if (text.empty()) return "cannot parse integer from empty string";
  const bool is_negative = text.starts_with('-');
  if (is_negative || text.starts_with('+')) text.remove_prefix(1);
  if (!is_digits(text)) return "invalid digit found in string";
  return is_negative ? "number too small to fit in target type" : "number too large to fit in target type";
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

Answered<void> read_json_body(const net::Request& request, const json::Type& type, void* target) {
  if (!declares_json(request)) {
    return plain_refusal(415, "Expected request with `Content-Type: application/json`");
  }
  const auto read = json::read_text(type, target, request.body);
  if (read) return {};

  const auto& error = read.error();
  const auto cause = error.path.empty() ? error.message : error.path + ": " + error.message;
  if (error.error_class == json::ReadError::Class::Syntax) {
    return plain_refusal(400, "Failed to parse the request body as JSON: " + cause);
  }
  return plain_refusal(422, "Failed to deserialize the JSON body into the target type: " + cause);
}

Answered<i64> query_integer(const net::Request& request, std::string_view name) {
  const auto refusal = [](std::string cause) {
    return plain_refusal(400, "Failed to deserialize query string: " + cause);
  };
  const auto is_named = [&](std::string_view pair) { return net::parse_query(pair).contains(name); };
  const auto times = std::ranges::count_if(split(request.query_text, '&'), is_named);
  if (times != 1) return refusal(fmt::format("{} field `{}`", times == 0 ? "missing" : "duplicate", name));

  const auto& text = request.query.find(name)->second;
  if (const auto number = parse_integer(text)) return *number;
  return refusal(fmt::format("{}: {}", name, why_no_integer(text)));
}

}  // namespace tessaron::lan
