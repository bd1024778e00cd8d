// Writes the front end's bindings module from the declarations of the commands and their records.

#include "base/files.h"
#include "bindings_module.h"

namespace tessaron::bindings {
namespace {

/// An unchanged module keeps its time, so that nothing is rebuilt or reloaded for it.
Result<> write_if_changed(const fs::path& file, const std::string& content) {
  if (read_file(file).value_or("") == content) return {};
  return write_file_atomically(file, content);
}

}  // namespace
}  // namespace tessaron::bindings

int main(int argc, char** argv) {
  using namespace tessaron::bindings;
  if (argc != 2) {
    fmt::print(stderr, "usage: tessaron-bindings FILE.ts\n");
    return 2;
  }
  const auto written = write_if_changed(argv[1], bindings_module());
  if (!written) fmt::print(stderr, "could not write {}: {}\n", argv[1], written.error().message);
  return written ? 0 : 1;
}
