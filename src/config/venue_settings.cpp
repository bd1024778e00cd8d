/*
 * Turns the numbered declarations into one table and searches it and the families by key.
 */
#include "config/venue_settings.h"

#include <algorithm>

namespace tessaron::settings {
namespace {

// Counts up until an Entry is missing: with 0, 1 and 2 declared it returns 3, and anything beyond
// a gap is unseen.
template <int N = 0>
constexpr int declared_count() {
  if constexpr (requires { Entry<N>::info(); }) {
    return declared_count<N + 1>();
  } else {
    return N;
  }
}

template <int... N>
std::vector<SettingInfo> declarations(std::integer_sequence<int, N...>) {
  return {Entry<N>::info()...};
}

}  // namespace

std::span<const SettingInfo> all() {
  // Built once, on first use, so spans and pointers into it stay valid.
  static const std::vector<SettingInfo> table =
      declarations(std::make_integer_sequence<int, declared_count()>());
  return table;
}

const SettingInfo* find(std::string_view key) {
  const auto table = all();
  const auto found = std::ranges::find_if(table, [&](const SettingInfo& setting) {
    return setting.key == key || (setting.keyed && config::extends(key, setting.key));
  });
  return found == table.end() ? nullptr : &*found;
}

const Family* family_of(std::string_view key) {
  const auto found = std::ranges::find_if(families, [&](const Family& family) { return family.holds(key); });
  return found == families.end() ? nullptr : &*found;
}

}  // namespace tessaron::settings
