#include "base/version.h"

#include <atomic>
#include <list>
#include <mutex>

#include "base/text.h"

namespace tessaron {
namespace {

/// Without trailing zeros, so that "2" and "2.0.0" come out the same.
std::vector<i64> version_numbers(std::string_view version) {
  std::vector<i64> numbers;
  for (const auto piece : split(version, '.')) {
    // Only plain digits count: "+3" and "-1" are no version numbers.
    numbers.push_back(is_digits(piece) ? parse_integer(piece).value_or(0) : 0);
  }
  while (!numbers.empty() && numbers.back() == 0) numbers.pop_back();
  return numbers;
}

/// Every version posed keeps living, so that a view of an earlier one that another thread holds stays valid.
struct Posed {
  std::mutex mutex;
  std::list<std::string> versions;
  std::atomic<const std::string*> latest = nullptr;
};

Posed& posed() {
  static Posed posed;
  return posed;
}

}  // namespace

std::string_view app_version() {
  const auto* latest = posed().latest.load();
  return latest ? std::string_view(*latest) : std::string_view(TESSARON_VERSION);
}

void pose_as_app_version(std::string version) {
  auto& all = posed();
  const std::lock_guard lock(all.mutex);
  all.latest = &all.versions.emplace_back(std::move(version));
}

bool is_older_version(std::string_view version, std::string_view than) {
  return version_numbers(version) < version_numbers(than);
}

bool is_newer_release(std::string_view version, std::string_view than) {
  return is_older_version(than.substr(0, than.find('-')), version.substr(0, version.find('-')));
}

}  // namespace tessaron
