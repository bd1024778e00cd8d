#pragma once

#include "model/pairing.h"
#include "net/mdns.h"

/// How a master makes itself known on the venue's network, so that nobody has to type its address.
namespace tessaron::lan {

/// Announces this master until the answer is destroyed. The responder fills in `host`.
Result<std::unique_ptr<net::MdnsAdvertisement>> advertise_master(const DiscoveredMaster& master);

/// Listens for `duration`. Each master is listed once, the most recently promoted first.
Result<std::vector<DiscoveredMaster>> browse_masters(net::Duration duration);

/// The masters that services resolved in this order describe: the first of each device id, the most recently
/// promoted first and otherwise in the order heard.
std::vector<DiscoveredMaster> masters_of(const std::vector<net::MdnsService>& services);

}  // namespace tessaron::lan
