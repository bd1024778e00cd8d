#pragma once

#include "engine/core/engine.h"
#include "model/pairing.h"

namespace tessaron::engine {

/// How a device joins: the master shows a short code, and the device trades it for an id and a token. One
/// code lives at a time, in memory only. Any thread may use it.
class Pairing {
 public:
  using Steady = std::chrono::steady_clock;

  static constexpr std::chrono::seconds code_lifetime{300};

  explicit Pairing(Engine& engine) : engine_(engine) {}

  MintedPairingCode mint_pairing_code();

  /// A code with which an assistant connects, to read in the person's name and with their permissions. It
  /// takes the place of a device's code, as that one takes the place of this. A person whom the venue grants
  /// nothing is refused.
  Result<MintedPairingCode> mint_assistant_pairing_code(std::string_view staff_id);

  bool pairing_code_is_alive(std::string_view code, Steady::time_point now = Steady::now());

  /// Registers the device. A wrong code is UNAUTHENTICATED, and the fifth in a row withdraws the live one. A
  /// right code of the wrong kind, an assistant's for a device or a device's for an assistant, is FORBIDDEN
  /// and stays live. The caller adds the certificate's fingerprint, and makes whoever guessed wrong wait.
  Result<PairResponse> redeem_pairing_code(const PairRequest& request,
                                           Steady::time_point now = Steady::now());

 private:
  struct LiveCode {
    std::string digits;
    Steady::time_point expires_at;
    std::optional<std::string> staff_id;  ///< Whom an assistant will act as; none on a device's code.
  };

  MintedPairingCode mint(std::optional<std::string> staff_id);
  /// Whom the code's assistant acts as, if it was minted for one.
  Result<std::optional<std::string>> use_up_code(const PairRequest& request, Steady::time_point now);
  /// Needs the lock held.
  bool is_live(std::string_view code, Steady::time_point now) const;

  Engine& engine_;
  std::mutex mutex_;
  std::optional<LiveCode> live_;
  u32 wrong_code_count_ = 0;
};

}  // namespace tessaron::engine
