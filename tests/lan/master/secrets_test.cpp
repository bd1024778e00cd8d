// What the master is given in confidence: pairing codes, device tokens and PIN proofs. None of it may be
// written down, in the log or in any file of the venue, nor reach another device.

#include <mutex>

#include "base/crypto.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/admin/devices.h"
#include "lan/master/master_test.h"

namespace tessaron::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class MasterSecrets : public MasterTest {
 protected:
  // Tracing is switched on so that the quietest lines are heard too. The level belongs to the
  // whole process, so the destructor sets it back to Info for the tests that follow.
  MasterSecrets() { log::set_level(log::Level::Trace); }
  ~MasterSecrets() override { log::set_level(log::Level::Info); }

  std::string pair_body(std::string_view code, std::string_view role) {
    return fill(R"({"code":"$","deviceName":"Bar","role":"$","appVersion":"1.0"})", code, role);
  }

  // Lines may arrive from the server's threads, hence the lock. The mutex and the text are
  // declared before the listener, so they exist before its first call and are destroyed after its
  // last.
  std::mutex mutex;
  std::string heard;
  const log::Listener listener{[this](log::Level, std::string_view line) {
    const std::lock_guard lock(mutex);
    heard.append(line).append("\n");
  }};
};

TEST_F(MasterSecrets, NoCodeTokenOrPinIsWrittenDownOrPassedOn) {
  add_staff("boss", "manager", "975318");
  const auto proof = sha256_hex("975318");
  const auto wrong_proof = sha256_hex("135790");

  const auto code = hub.pairing.mint_pairing_code().code;
  // Picks a code that is sure to differ from the minted one: "111111" if that happens to be
  // "000000", and "000000" otherwise.
  EXPECT_EQ(request("POST", "/v1/pair", "", pair_body(code == "000000" ? "111111" : "000000", "kds")).status,
            401);
  const auto till =
      must(json::from_text<PairResponse>(request("POST", "/v1/pair", "", pair_body(code, "terminal")).body));
  const auto assistant_code = must(hub.pairing.mint_assistant_pairing_code("manager")).code;
  const auto assistant = must(json::from_text<PairResponse>(
      request("POST", "/v1/pair", "", pair_body(assistant_code, "agent")).body));

  const auto order = open_order();
  const auto line = add(order, "soup");
  const auto void_with = [&](const std::string& pin_proof) {
    const auto payload = fill(
        R"({"orderItemId":"$","reason":"r","approval":{"staffId":"boss","pinProof":"$"}})", line, pin_proof);
    return post(till, "/v1/commands", json::to_text(command("item.void", payload))).status;
  };
  // The wrong proof goes first, because the right one voids the item. Both have then passed
  // through the master, one refused and one accepted.
  EXPECT_EQ(void_with(wrong_proof), 422);
  EXPECT_EQ(void_with(proof), 200);
  // The altered token contains the real one, so a log line quoting the refused token would be
  // caught below.
  EXPECT_EQ(request("GET", "/v1/snapshot", till.device_token + "0").status, 401);
  must(engine::revoke_device_record(*engine, till.device_id));
  EXPECT_EQ(request("GET", "/v1/snapshot", till.device_token).status, 401);
  EXPECT_EQ(request("POST", "/v1/mcp", assistant.device_token, "{").status, 400);

  const std::vector<std::string> secrets = {code,  assistant_code, till.device_token, assistant.device_token,
                                            proof, wrong_proof,    "975318"};
  // The first terminal is revoked by now, so another one fetches what the master passes on to
  // devices.
  const auto terminal = pair("terminal");
  std::string passed_on;
  for (const auto* path : {"/v1/snapshot", "/v1/reference", "/v1/events?afterSeq=0&epoch=0"})
    passed_on += request("GET", path, terminal.device_token).body;

  std::vector<std::pair<std::string, std::string>> files;
  // Read after the secrets have been used and while the master still runs, so files that the
  // database keeps beside itself are covered as well.
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    if (entry.is_regular_file()) files.emplace_back(entry.path().filename(), must(read_file(entry.path())));
  }
  ASSERT_THAT(files, testing::Contains(testing::Key(testing::HasSubstr(".db"))));
  // A line that the log is sure to hear, so that it is known to be listened to.
  auto babbler = follow(terminal, "{");
  // The lock is taken anew for each try; held across the tries, it would keep the listener from
  // adding the very line awaited.
  ASSERT_TRUE(eventually([&] {
    const std::lock_guard lock(mutex);
    return heard.contains("bad stream hello");
  }));
  // Held through the comparisons, since the server is still running and may log more.
  const std::lock_guard lock(mutex);
  for (const auto& secret : secrets) {
    EXPECT_THAT(heard, Not(HasSubstr(secret))) << secret;
    EXPECT_THAT(passed_on, Not(HasSubstr(secret))) << secret;
    for (const auto& [name, bytes] : files)
      EXPECT_THAT(bytes, Not(HasSubstr(secret))) << name << " " << secret;
  }
}

}  // namespace
}  // namespace tessaron::test
