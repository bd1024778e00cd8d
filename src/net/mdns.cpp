/*
 * Runs an Avahi responder inside the process, either to announce one service or to collect the
 * services of a type. Both uses go through `Responder`, which pairs a poll loop with a server. An
 * advertisement turns the loop in a thread of its own, started once the server is open; browsing
 * turns it in the caller's thread until the time is up. The callbacks get their object as a raw
 * pointer, so it must stay at one address as long as the server lives.
 */
#include "net/mdns.h"

#include <arpa/inet.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <avahi-core/core.h>
#include <avahi-core/log.h>
#include <avahi-core/lookup.h>
#include <avahi-core/publish.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>

#include <set>
#include <thread>

#include "base/log.h"
#include "base/text.h"

namespace tessaron::net {
namespace {

constexpr std::size_t max_label_bytes = 63;
constexpr std::size_t max_txt_bytes = 255;
constexpr std::size_t max_services_browsed = 256;

// Cuts by characters so that no UTF-8 sequence is split. The first cut bounds the loop, since a
// character takes at least one byte; then one character goes at a time. With a limit of 63, 40
// two-byte characters (80 bytes) shrink to 31, which take 62.
std::string within_bytes(std::string text, std::size_t limit) {
  text = first_chars(text, limit);
  while (text.size() > limit) text = first_chars(text, char_count(text) - 1);
  return text;
}

// Takes over a string that Avahi allocated. Null becomes empty text, as for the value of a TXT
// entry without "=".
std::string take_text(char* allocated) {
  std::string text = allocated ? allocated : "";
  avahi_free(allocated);
  return text;
}

/// An mDNS responder and the loop that drives it.
class Responder {
 public:
  /// With an empty `host_name` it only listens.
  Result<> open(const std::string& host_name, AvahiServerCallback on_state, void* context) {
    [[maybe_unused]] static const bool logging =
        (avahi_set_log_function([](AvahiLogLevel, const char* text) { log::debug("mDNS: {}", text); }), true);
    AvahiServerConfig config;
    avahi_server_config_init(&config);
    config.use_ipv6 = config.publish_hinfo = config.publish_workstation = config.publish_domain = 0;
    // The servers that are announced listen on IPv4 only.
    config.publish_aaaa_on_ipv4 = 0;
    config.disable_publishing = host_name.empty();
    // Has to come from Avahi's allocator, because `avahi_server_config_free` releases it below;
    // the server keeps its own copy.
    if (!host_name.empty()) config.host_name = avahi_strdup(host_name.c_str());
    int error = 0;
    // `on_state` can already run in here, before `server_` is set, so it has to use the server it
    // is handed.
    server_.reset(avahi_server_new(avahi_simple_poll_get(loop_.get()), &config, on_state, context, &error));
    avahi_server_config_free(&config);
    if (!server_) return failed(avahi_strerror(error));
    return {};
  }

  AvahiServer* server() const { return server_.get(); }
  bool run_once(int timeout_ms) { return avahi_simple_poll_iterate(loop_.get(), timeout_ms) == 0; }
  void wake() { avahi_simple_poll_wakeup(loop_.get()); }

 private:
  std::unique_ptr<AvahiSimplePoll, decltype(&avahi_simple_poll_free)> loop_{avahi_simple_poll_new(),
                                                                            avahi_simple_poll_free};
  std::unique_ptr<AvahiServer, decltype(&avahi_server_free)> server_{nullptr, avahi_server_free};
};

struct Browse {
  static void on_service(AvahiSServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                         AvahiLookupResultFlags, void* self) {
    auto& browse = *static_cast<Browse*>(self);
    // Only new services count, and those past the 256th are not resolved, which bounds the work a
    // crowded network can cause.
    if (event != AVAHI_BROWSER_NEW || ++browse.announced > max_services_browsed) return;
    avahi_s_service_resolver_new(browse.responder.server(), interface, protocol, name, type, domain,
                                 AVAHI_PROTO_INET, AVAHI_LOOKUP_USE_MULTICAST, on_resolved, self);
  }

  static void on_resolved(AvahiSServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                          AvahiResolverEvent event, const char* name, const char* type, const char*,
                          const char*, const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                          AvahiLookupResultFlags, void* self) {
    if (event == AVAHI_RESOLVER_FOUND) {
      char host[AVAHI_ADDRESS_STR_MAX];
      MdnsService service{type, name, avahi_address_snprint(host, sizeof host, address), port};
      for (; txt; txt = txt->next) {
        char* key = nullptr;
        char* value = nullptr;
        avahi_string_list_get_pair(txt, &key, &value, nullptr);
        // Avahi builds its lists by prepending, so inserting at the front restores the order:
        // entries linked as c, b, a come out as a, b, c.
        service.txt.emplace(service.txt.begin(), take_text(key), take_text(value));
      }
      static_cast<Browse*>(self)->found.push_back(std::move(service));
    }
    avahi_s_service_resolver_free(resolver);
  }

  std::vector<MdnsService> found;
  std::size_t announced = 0;
  // Last, so that the server is destroyed before the fields its callbacks write to.
  Responder responder;
};

}  // namespace

struct MdnsAdvertisement::State {
  // Publishing waits for the running state, in which the host name is established. In other states
  // the entries are withdrawn. After a collision the server tries the next name, such as "cam-2"
  // for "cam", and its return to running publishes them again.
  static void on_server_state(AvahiServer* server, AvahiServerState state, void* self) {
    auto& advertisement = *static_cast<State*>(self);
    if (state == AVAHI_SERVER_RUNNING) return advertisement.publish(server);
    if (advertisement.group) avahi_s_entry_group_reset(advertisement.group);
    if (state == AVAHI_SERVER_COLLISION) {
      avahi_server_set_host_name(
          server, take_text(avahi_alternative_host_name(avahi_server_get_host_name(server))).c_str());
    }
  }

  // The instance name is taken: the next one, such as "Door #2" for "Door", is kept in `service`
  // so that later publications use it too. The group is emptied before it is filled again, or it
  // would still hold the old name.
  static void on_group_state(AvahiServer* server, AvahiSEntryGroup* group, AvahiEntryGroupState state,
                             void* self) {
    if (state != AVAHI_ENTRY_GROUP_COLLISION) return;
    auto& advertisement = *static_cast<State*>(self);
    advertisement.service.instance =
        take_text(avahi_alternative_service_name(advertisement.service.instance.c_str()));
    avahi_s_entry_group_reset(group);
    advertisement.publish(server);
  }

  void publish(AvahiServer* server) {
    if (!group) group = avahi_s_entry_group_new(server, on_group_state, this);
    AvahiStringList* txt = nullptr;
    // One TXT string holds key, "=" and value together: after the key "path", 250 of the 255 bytes
    // are left for the value, whose tail is cut.
    for (const auto& [key, value] : service.txt)
      txt = avahi_string_list_add(txt, within_bytes(key + "=" + value, max_txt_bytes).c_str());
    int error = avahi_server_add_service_strlst(server, group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                AvahiPublishFlags{}, service.instance.c_str(),
                                                service.type.c_str(), nullptr, nullptr, service.port, txt);
    avahi_string_list_free(txt);
    if (error == AVAHI_OK) error = avahi_s_entry_group_commit(group);
    if (error != AVAHI_OK)
      log::warn("could not publish {} over mDNS: {}", service.instance, avahi_strerror(error));
  }

  MdnsService service;
  AvahiSEntryGroup* group = nullptr;  ///< Owned by the responder.
  Responder responder;
  // Last, so that it is stopped and joined before the responder that its loop uses is destroyed.
  std::jthread thread;
};

MdnsAdvertisement::MdnsAdvertisement(std::unique_ptr<State> state) : state_(std::move(state)) {
  state_->thread = std::jthread([&responder = state_->responder](std::stop_token stop) {
    const std::stop_callback wake(stop, [&] { responder.wake(); });
    // The loop forgets a wake-up that comes just before its wait, hence the time-out.
    while (!stop.stop_requested() && responder.run_once(1000)) {
    }
  });
}

MdnsAdvertisement::~MdnsAdvertisement() = default;

Result<std::unique_ptr<MdnsAdvertisement>> MdnsAdvertisement::start(MdnsService service) {
  service.instance = within_bytes(std::move(service.instance), max_label_bytes);
  auto state = std::make_unique<State>(std::move(service));
  // The state is on the heap, so the pointer given to Avahi stays good when `state` is moved. The
  // thread starts only afterwards, so callbacks made while opening never overlap with the loop's.
  TRY(state->responder.open(state->service.host, State::on_server_state, state.get()));
  return std::unique_ptr<MdnsAdvertisement>(new MdnsAdvertisement(std::move(state)));
}

Result<std::vector<MdnsService>> browse_mdns(const std::string& type, Duration duration) {
  Browse browse;
  TRY(browse.responder.open("", nullptr, nullptr));
  AvahiServer* server = browse.responder.server();
  if (!avahi_s_service_browser_new(server, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type.c_str(), nullptr,
                                   AVAHI_LOOKUP_USE_MULTICAST, Browse::on_service, &browse)) {
    return failed(avahi_strerror(avahi_server_errno(server)));
  }
  // Steps of at most 50 ms keep the wait from running far past the deadline when the network is
  // quiet.
  const auto deadline = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < deadline && browse.responder.run_once(50)) {
  }
  return browse.found;
}

std::vector<std::string> local_lan_addresses() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::set<std::string> addresses;
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP)) continue;
    // Entries of other families, such as link-layer ones, get the larger size too; `getnameinfo`
    // refuses them and they are skipped.
    const socklen_t size = entry->ifa_addr->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    char host[NI_MAXHOST];
    if (getnameinfo(entry->ifa_addr, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    const std::string_view address = host;
    const bool local_only = address.starts_with("127.") || address.starts_with("169.254.") ||
                            address == "::1" || address.starts_with("fe80");
    if (!local_only) addresses.emplace(address);
  }
  freeifaddrs(interfaces);
  return {addresses.begin(), addresses.end()};
}

}  // namespace tessaron::net
