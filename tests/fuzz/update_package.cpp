// Whatever an update package holds, unpacking it writes plain files and folders inside its own folder or
// fails, and never crashes. The input is the archive before compression; one that begins with zstd's magic
// number is taken as it is, so that the decompressor is tried too.

#include <zstd.h>

#include <fstream>

#include "support/support.h"
#include "update/release_package.h"

namespace tessaron::test {
namespace {

constexpr std::string_view zstd_magic = "\x28\xb5\x2f\xfd";

void check(std::string_view input) {
  static TempDir around;
  const auto package = around.path() / "package.tar.zst";
  const auto folder = around.path() / "release";
  fs::remove_all(folder);

  std::string compressed;
  if (input.starts_with(zstd_magic)) {
    compressed = input;
  } else {
    compressed.resize(ZSTD_compressBound(input.size()));
    compressed.resize(ZSTD_compress(compressed.data(), compressed.size(), input.data(), input.size(), 1));
  }
  std::ofstream(package, std::ios::binary | std::ios::trunc) << compressed;

  std::vector<std::string> heard;
  (void)update::unpack_package(package, folder, {.most_bytes = 1 << 20, .most_entries = 64},
                               [&](const std::string& path) { heard.push_back(path); });

  for (const auto& entry : fs::recursive_directory_iterator(around.path())) {
    const auto& path = entry.path();
    if (path == package) continue;
    const auto status = fs::symlink_status(path);
    if (!path.string().starts_with(folder.string() + "/") && path != folder) {
      fmt::print(stderr, "the package wrote {} outside its folder\n", path.string());
      std::abort();
    }
    if (!fs::is_regular_file(status) && !fs::is_directory(status)) {
      fmt::print(stderr, "the package made {}, which is no plain file or folder\n", path.string());
      std::abort();
    }
  }
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
