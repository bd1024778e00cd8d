/*
 * Mints six-digit pairing codes and trades a code for a registered device with its own token. One
 * live code at most is held in memory, guarded by mutex_ together with the count of wrong tries.
 * redeem_pairing_code checks the role, uses up the code under the lock and only then registers the
 * device, so a code is spent even when registration fails. A code that carries a staff id connects
 * an assistant; one without joins a device.
 */
#include "engine/admin/pairing.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/ids.h"
#include "config/permissions.h"
#include "config/reference_tables.h"
#include "config/venue_settings.h"
#include "engine/admin/kiosk_device.h"
#include "model/device.h"

namespace tessaron::engine {
namespace {

constexpr u32 max_wrong_codes = 5;
// Written as hex, these 32 bytes make a token of 64 characters.
constexpr std::size_t token_bytes = 32;
/// Every role but the master's, which a device takes by promotion alone.
bool is_pairable(std::optional<DeviceRole> role) {
  return role && role != DeviceRole::Master;
}

// The plain token leaves only in the answer: the table gets its hash and the event gets neither.
Result<PairResponse> register_device(Engine& engine, const PairRequest& request,
                                     const std::optional<std::string>& actor_staff_id) {
  PairResponse answer{.device_id = new_id(),
                      .device_token = hex(random_bytes(token_bytes)),
                      .venue = {.epoch = engine.epoch()},
                      .master_device_id = engine.master_device_id()};
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    DeviceIdentityPayload device{
        .device_id = answer.device_id, .name = request.device_name, .role = request.role};
    // The free name is sought in the same change that inserts the row. Other roles keep the
    // requested name, even if another device has it.
    if (device_role(device.role) == DeviceRole::Kiosk)
      device.name = TRY(next_kiosk_device_name(db, device.name));
    TRY(db.insert(config::reference_table::device_registry,
                  {.id = device.device_id,
                   .name = device.name,
                   .role = device.role,
                   .lan_token_hash = sha256_hex(answer.device_token),
                   .active = true,
                   .last_seen_at = timestamp(engine.clock().now()),
                   .app_version = request.app_version,
                   .platform = request.platform}));
    if (actor_staff_id) {
      TRY(db.run("UPDATE device_registry SET actor_staff_id = ?2 WHERE id = ?1", device.device_id,
                 *actor_staff_id));
    }
    answer.venue.name = TRY(config::read(db, settings::venue_name)).value_or("Tessaron");
    return Drafts{draft(no_order, device_paired_type, device)};
  }));
  return answer;
}

}  // namespace

MintedPairingCode Pairing::mint_pairing_code() {
  return mint(std::nullopt);
}

Result<MintedPairingCode> Pairing::mint_assistant_pairing_code(std::string_view staff_id) {
  // The device actors are no people, and one of them may do everything.
  const auto grants =
      device_actor(staff_id) ? PermissionSet() : TRY(engine_.readers().read([&](db::Connection& db) {
        return config::staff_grants(db, staff_id);
      }));
  if (grants.empty()) {
    return forbidden("an assistant acts as the person who connects it, and this account holds nothing");
  }
  return mint(std::string(staff_id));
}

MintedPairingCode Pairing::mint(std::optional<std::string> staff_id) {
  // The draw runs from 0 to 999999 and is padded, so 42 becomes "000042" and a code has six digits
  // whatever the number.
  const auto digits = fmt::format("{:06}", random_below(1'000'000));
  const std::lock_guard lock(mutex_);
  // Replaces any code still live, so the earlier one stops working at once, and the new one starts
  // with no wrong tries against it.
  live_ = {.digits = digits, .expires_at = Steady::now() + code_lifetime, .staff_id = std::move(staff_id)};
  wrong_code_count_ = 0;
  return {.code = digits, .ttl_seconds = static_cast<u32>(code_lifetime.count())};
}

bool Pairing::pairing_code_is_alive(std::string_view code, Steady::time_point now) {
  const std::lock_guard lock(mutex_);
  return is_live(code, now);
}

// Takes no lock itself: the caller must hold mutex_.
bool Pairing::is_live(std::string_view code, Steady::time_point now) const {
  return live_ && now < live_->expires_at && secrets_equal(code, live_->digits);
}

Result<PairResponse> Pairing::redeem_pairing_code(const PairRequest& request, Steady::time_point now) {
  // Tested before the code, so a request with an unsuitable role neither spends the code nor
  // counts as a wrong try.
  if (!is_pairable(device_role(request.role))) {
    return invariant("role must be terminal, kds, display, kiosk or agent");
  }
  const auto actor_staff_id = TRY(use_up_code(request, now));
  return register_device(engine_, request, actor_staff_id);
}

Result<std::optional<std::string>> Pairing::use_up_code(const PairRequest& request, Steady::time_point now) {
  const std::lock_guard lock(mutex_);
  if (!is_live(request.code, now)) {
    // An expired code counts as a wrong one. The equality holds at the fifth try alone, so later
    // ones do not log the withdrawal again until a new code resets the count.
    if (++wrong_code_count_ == max_wrong_codes) {
      live_.reset();
      log::warn("pairing: {} wrong codes — the live code is withdrawn", max_wrong_codes);
    }
    return unauthenticated("invalid or expired pairing code");
  }
  // The person an assistant acts as comes from the code alone, never from what the caller sends.
  const bool for_assistant = device_role(request.role) == DeviceRole::Agent;
  // A mismatch between role and code returns before anything is cleared, so the code stays live
  // for a request of the right kind.
  if (for_assistant && !live_->staff_id) {
    return forbidden("this code was minted to join a device, not to connect an assistant");
  }
  if (!for_assistant && live_->staff_id) {
    return forbidden("this code was minted to connect an assistant, not to join a device");
  }
  // Moved out before the reset, which destroys it. Clearing live_ under the same lock makes the
  // code good for one redemption: a second request with it finds nothing live.
  auto staff_id = std::move(live_->staff_id);
  wrong_code_count_ = 0;
  live_.reset();
  return staff_id;
}

}  // namespace tessaron::engine
