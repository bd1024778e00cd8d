#pragma once

#include "host.h"
#include "net/server.h"

namespace tessaron::headless {

/// The host's HTTP interface: the commands, the events and the built front end, all behind one token.
class Routes {
 public:
  Routes(Host& host, std::string token, fs::path web_directory);

  /// Refuses a request without the token before its body is read.
  std::optional<net::Response> screen(const net::Request& request) const;

  net::Response answer(const net::Request& request) const;

 private:
  bool has_token_in_query(const net::Request& request) const;
  net::Response invoke(std::string command, const std::string& arguments) const;
  net::Response events() const;
  net::Response front_end(const net::Request& request) const;

  Host& host_;
  const std::string token_;
  const std::string cookie_name_;
  const fs::path web_directory_;
};

}  // namespace tessaron::headless
