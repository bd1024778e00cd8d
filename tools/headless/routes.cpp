/*
 * Requests pass `screen`, which checks the token, and then `answer`, which picks a handler by
 * method and path. A browser can open a page with `?token=` in its address; `front_end` answers
 * with a cookie that admits the page's later requests. Other clients can send the token as a
 * bearer header. Commands and events go on to the shared `Host`.
 */
#include "routes.h"

#include "app/front_end_files.h"
#include "base/crypto.h"
#include "base/text.h"
#include "platform/folders.h"

namespace tessaron::headless {
namespace {

constexpr std::string_view invoke_prefix = "/invoke/";
constexpr std::string_view events_path = "/events";

/// Cookies ignore ports, so each of several hosts on one machine needs a name of its own.
std::string cookie_name_for(std::string_view token) {
  // Eight hex digits of the hash tell hosts with different tokens apart, barring a rare collision,
  // and a fixed token keeps its cookie name across runs.
  return "tessaron_" + sha256_hex(token).substr(0, 8);
}

// A GET of `/events` or below `/invoke/` is no page: a token in the query does not admit it, and
// the latter ends in 405.
bool asks_for_front_end(const net::Request& request) {
  return request.method == "GET" && request.path != events_path && !request.path.starts_with(invoke_prefix);
}

/// The name comes back in the answer, which has to stay UTF-8.
std::string command_name(std::string_view escaped) {
  auto name = net::percent_decode(escaped);
  // A name with bytes that are not UTF-8, such as one from `%ff`, goes back to its escaped form.
  return find_invalid_utf8(name) ? net::percent_encode(name) : name;
}

}  // namespace

Routes::Routes(Host& host, std::string token, fs::path web_directory)
    : host_(host),
      token_(std::move(token)),
      cookie_name_(cookie_name_for(token_)),
      web_directory_(std::move(web_directory)) {}

std::optional<net::Response> Routes::screen(const net::Request& request) const {
  const bool admitted = secrets_equal(request.header("authorization"), "Bearer " + token_) ||
                        secrets_equal(request.cookie(cookie_name_).value_or(""), token_) ||
                        (asks_for_front_end(request) && has_token_in_query(request));
  if (admitted) return std::nullopt;
  return net::Response::text(401, "this host needs the token that it printed when it started");
}

net::Response Routes::answer(const net::Request& request) const {
  if (asks_for_front_end(request)) return front_end(request);
  if (request.method == "GET" && request.path == events_path) return events();
  if (request.method == "POST" && request.path.starts_with(invoke_prefix)) {
    return invoke(command_name(request.path.substr(invoke_prefix.size())), request.body);
  }
  return net::Response::text(405, "method not allowed");
}

bool Routes::has_token_in_query(const net::Request& request) const {
  const auto token = request.query.find("token");
  return token != request.query.end() && secrets_equal(token->second, token_);
}

net::Response Routes::invoke(std::string command, const std::string& arguments) const {
  // Waits through a restart; no answer comes back only once the host has ended.
  auto answer = host_.invoke(std::move(command), arguments);
  return answer ? net::Response::json(200, *std::move(answer))
                : net::Response::text(503, "the host is stopping");
}

// The response's closure owns the stream while the host holds it weakly, so `broadcast` drops it
// after the response is gone.
net::Response Routes::events() const {
  // Subscribed before the headers leave, so that a client that has seen them misses nothing.
  return {.headers = {{"content-type", "text/event-stream"}, {"cache-control", "no-store"}},
          .stream = [stream = host_.subscribe()](net::BodyStream& body) { return stream->send_to(body); }};
}

net::Response Routes::front_end(const net::Request& request) const {
  const auto file = net::percent_decode(app::front_end_file(request.path));
  // Decoded beforehand, so that escaped dots and slashes count when the path is resolved. The
  // added dot makes it relative: `/a.js` becomes `./a.js`.
  const auto path = platform::resolve_below(web_directory_, "." + file);
  const auto content = path ? read_file(*path) : Failure(path.error());

  auto response = content ? net::Response{.headers = {{"content-type", app::front_end_media_type(file)}},
                                          .body = *content}
                          : net::Response::text(404, "the built front end has no such file");
  // Applies to a 404 as well, so a missing page still leaves the browser with the cookie.
  if (has_token_in_query(request)) {
    response.headers["set-cookie"] =
        fmt::format("{}={}; Path=/; HttpOnly; SameSite=Strict", cookie_name_, token_);
  }
  return response;
}

}  // namespace tessaron::headless
