/*
 * Feeds hand-built mDNS services to masters_of and checks the list of masters that comes back: how
 * repeats are merged, how the result is ordered and how the text records are read. One helper
 * builds an announcement, the other flattens the masters into id, host and epoch so that a test
 * can compare a whole list at once.
 */
#include "lan/discovery.h"

#include <gtest/gtest.h>

#include "json/json.h"

namespace tessaron::lan {
namespace {

net::MdnsService heard(std::string device_id, std::string epoch, std::string host = "10.0.0.5") {
  net::MdnsService service{
      .type = "_tessaron._tcp", .instance = "Café", .host = std::move(host), .port = 7355};
  if (!device_id.empty()) service.txt.emplace_back("deviceId", std::move(device_id));
  // The word "none" leaves the record out, while an empty string sends a record with no value;
  // both must read as 0.
  if (epoch != "none") service.txt.emplace_back("epoch", std::move(epoch));
  return service;
}

std::vector<std::pair<std::string, i64>> listed(const std::vector<net::MdnsService>& services) {
  std::vector<std::pair<std::string, i64>> masters;
  for (const auto& master : masters_of(services))
    masters.emplace_back(master.device_id + "@" + master.host, master.epoch);
  return masters;
}

TEST(Discovery, ListsEachMasterOnceTheMostRecentlyPromotedFirst) {
  // One master heard on two interfaces, and masters of equal epoch in the order they were heard.
  EXPECT_EQ(
      listed({heard("a", "3"), heard("b", "7"), heard("b", "7", "10.0.1.5"), heard("c", "7")}),
      (std::vector<std::pair<std::string, i64>>{{"b@10.0.0.5", 7}, {"c@10.0.0.5", 7}, {"a@10.0.0.5", 3}}));
  // Announcements without an id share the empty one.
  EXPECT_EQ(listed({heard("", "1"), heard("", "2")}),
            (std::vector<std::pair<std::string, i64>>{{"@10.0.0.5", 1}}));
}

TEST(Discovery, ReadsTheEpochAsASignedNumberOrNaught) {
  // "5 " shows that one stray character spoils the whole value, and twenty nines, too large for 64
  // bits, give 0 and not the largest number.
  const std::vector<std::pair<std::string, i64>> epochs{
      {"+5", 5}, {"-2", -2}, {"abc", 0}, {"", 0}, {"none", 0}, {"5 ", 0}, {"99999999999999999999", 0}};
  for (const auto& [text, epoch] : epochs) {
    EXPECT_EQ(masters_of({heard("a", text)}).at(0).epoch, epoch) << text;
  }
  const auto master = masters_of({heard("", "none")}).at(0);
  EXPECT_EQ(json::to_text(master),
            R"({"venue":"","host":"10.0.0.5","port":7355,"epoch":0,"deviceId":"","version":""})");
}

}  // namespace
}  // namespace tessaron::lan
