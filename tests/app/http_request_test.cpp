/*
 * Checks whether `http_request` follows a redirect, against a small local server started for the
 * test: by default it does, and with `followRedirects` false the 302 itself comes back.
 */
#include "net/server.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;

/// A service that sends every request elsewhere on the same server, where whatever was sent along is shown.
class OutsideRequests : public test::AppTest {
 protected:
  std::unique_ptr<net::Server> service = must(net::Server::start({}, [](const net::Request& request) {
    if (request.path == "/moved") {
      auto moved = net::Response::text(302, "");
      moved.headers["location"] = "/elsewhere";
      return moved;
    }
    return net::Response::text(200, std::string(request.header("authorization")));
  }));

  // `follow` is pasted in right after the headers object, so it must be empty or begin with a
  // comma.
  json::Value request(std::string_view follow) {
    return invoke("http_request",
                  fmt::format(R"({{"request":{{"method":"GET","url":"http://127.0.0.1:{}/moved",)"
                              R"("headers":{{"Authorization":"Bearer t"}}{}}}}})",
                              service->port(), follow));
  }
};

TEST_F(OutsideRequests, ARedirectIsFollowedUnlessTheCallerSaysNot) {
  const auto followed = request("");
  EXPECT_EQ(followed["status"], 200);
  // The body is the Authorization header as the second path received it, so the header went along
  // with the redirect.
  EXPECT_EQ(followed["bodyBase64"], "QmVhcmVyIHQ=");

  const auto kept = request(R"(,"followRedirects":false)");
  EXPECT_EQ(kept["status"], 302);
  EXPECT_EQ(kept["headers"]["location"], "/elsewhere");
  EXPECT_EQ(kept["bodyBase64"], "");
}

}  // namespace
}  // namespace tessaron::app
