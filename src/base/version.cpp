#include "base/version.h"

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

std::string& posed_version() {
  static std::string version;
  return version;
}

}  // namespace

std::string_view app_version() {
  const auto& posed = posed_version();
  return posed.empty() ? std::string_view(TESSARON_VERSION) : std::string_view(posed);
}

void pose_as_app_version(std::string version) {
  posed_version() = std::move(version);
}

bool is_older_version(std::string_view version, std::string_view than) {
  return version_numbers(version) < version_numbers(than);
}

}  // namespace tessaron
