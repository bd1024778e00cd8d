#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/http.h"

/// Finding and being found on the local network. No system daemon is needed.
namespace tessaron::net {

struct MdnsService {
  std::string type;  ///< Such as "_tessaron._tcp".
  std::string instance;
  std::string host;  ///< Advertising: the name before ".local". Browsing: an IPv4 address.
  u16 port = 0;
  std::vector<std::pair<std::string, std::string>> txt;
};

/// Answers for one service until it is destroyed. A name that is taken gets a number.
class MdnsAdvertisement {
 public:
  static Result<std::unique_ptr<MdnsAdvertisement>> start(MdnsService service);
  ~MdnsAdvertisement();

 private:
  struct State;

  explicit MdnsAdvertisement(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

/// Listens for `duration` and gives the services of the type that resolved, in the order they did.
Result<std::vector<MdnsService>> browse_mdns(const std::string& type, Duration duration);

/// This machine's addresses that another device could use, sorted.
std::vector<std::string> local_lan_addresses();

}  // namespace tessaron::net
