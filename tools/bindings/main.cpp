// Writes the front end's bindings module from the declarations of the commands and their records.

#include "base/files.h"
#include "bindings_module.h"
#include "contract.h"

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
    fmt::print(stderr, "usage: tessaron-bindings FOLDER/bindings.gen.ts\n");
    return 2;
  }
  const auto modules = front_end_modules();
  const tessaron::fs::path bindings = argv[1];
  const auto settings = bindings.parent_path() / "settings.gen.ts";
  const auto contract_file = bindings.parent_path() / "contract.gen.json";
  const auto contract = contract_document();
  for (const auto& [file, content] :
       {std::pair{bindings, &modules.bindings}, {settings, &modules.settings}, {contract_file, &contract}}) {
    const auto written = write_if_changed(file, *content);
    if (!written) {
      fmt::print(stderr, "could not write {}: {}\n", file.string(), written.error().message);
      return 1;
    }
  }
  return 0;
}
