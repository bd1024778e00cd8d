/*
 * Announces a master over mDNS and turns the services found by browsing into a list of masters,
 * highest epoch first. `advertise_master` writes the TXT entries that `master_of` reads back, so
 * their keys must stay the same in both.
 */
#include "lan/discovery.h"

#include "base/text.h"

namespace tessaron::lan {
namespace {

constexpr const char* service_type = "_tessaron._tcp";

DiscoveredMaster master_of(const net::MdnsService& service) {
  std::map<std::string, std::string> txt(service.txt.begin(), service.txt.end());
  // A missing entry reads as an empty string, and an epoch that does not parse as 0.
  return {.venue = txt["venue"],
          .host = service.host,
          .port = service.port,
          .epoch = parse_integer(txt["epoch"]).value_or(0),
          .device_id = txt["deviceId"],
          .version = txt["version"]};
}

}  // namespace

Result<std::unique_ptr<net::MdnsAdvertisement>> advertise_master(const DiscoveredMaster& master) {
  return net::MdnsAdvertisement::start({.type = service_type,
                                        .instance = master.venue,
                                        .host = master.device_id,
                                        .port = master.port,
                                        .txt = {{"venue", master.venue},
                                                {"deviceId", master.device_id},
                                                {"epoch", std::to_string(master.epoch)},
                                                {"version", master.version}}});
}

Result<std::vector<DiscoveredMaster>> browse_masters(net::Duration duration) {
  return masters_of(TRY(net::browse_mdns(service_type, duration)));
}

std::vector<DiscoveredMaster> masters_of(const std::vector<net::MdnsService>& services) {
  std::vector<DiscoveredMaster> masters;
  std::set<std::string> seen;
  for (const auto& service : services) {
    auto master = master_of(service);
    // The first service met for a device id is kept, whatever its epoch, and those without an id
    // count as one device.
    if (seen.insert(master.device_id).second) masters.push_back(std::move(master));
  }
  // Being stable, the sort leaves masters of equal epoch in the order they were found.
  std::ranges::stable_sort(masters, std::greater{}, &DiscoveredMaster::epoch);
  return masters;
}

}  // namespace tessaron::lan
