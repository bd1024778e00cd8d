/*
 * Tries verify_pin_hash on stored strings that each bend one part of a good one, and checks that
 * hash_pin salts afresh.
 */
#include "config/pin_hash.h"

#include "base/crypto.h"
#include "base/text.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

TEST(PinHash, OnlyAWellFormedHashOfTheSameProofVerifies) {
  const auto proof = sha256_hex("1234");
  // One round over the salt 00ff, worked out with another implementation.
  const std::string digest = "0dfce445ad238add4f33583caa46b8ce5e7f7b355b716cfb04a40a8a57968852";
  // The digest made with one round also verifies under a count of 0, so zero rounds work as one.
  // 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32 bits.
  const std::pair<std::string, bool> cases[] = {
      {"pbkdf2$1$00ff$" + digest, true},
      {"pbkdf2$+0$00FF$" + ascii_upper(digest), true},
      {"pbkdf2$2$00ff$" + digest, false},
      {"pbkdf2$-1$00ff$" + digest, false},
      {"pbkdf2$4294967297$00ff$" + digest, false},
      {"pbkdf2$1$00ff$" + digest.substr(0, 2), false},
      {"pbkdf2$1$00ff$" + digest + "$", false},
      {proof, true},
      {ascii_upper(proof), false},
  };
  for (const auto& [stored, verifies] : cases)
    EXPECT_EQ(config::verify_pin_hash(stored, proof), verifies) << stored;
  EXPECT_FALSE(config::verify_pin_hash("", ""));
  EXPECT_NE(config::hash_pin(proof, 1), config::hash_pin(proof, 1));
}

}  // namespace
}  // namespace tessaron::test
