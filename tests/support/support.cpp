#include "support/support.h"

#include "base/ids.h"

namespace tessaron::test {

void abandon(std::string_view why, std::source_location where) {
  throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(), why));
}

json::Value parsed(std::string_view text, std::source_location where) {
  return must(json::parse(text), where);
}

fs::path source_path(const fs::path& relative) {
  // Test programs are in <source tree>/<build directory>/bin.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / relative;
}

TempDir::TempDir() : path_(fs::temp_directory_path() / ("tessaron-test-" + new_id())) {
  fs::create_directory(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace tessaron::test

void tessaron::json::PrintTo(const Value& value, std::ostream* out) {
  *out << value.dump();
}
