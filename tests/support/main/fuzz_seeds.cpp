// The main of a fuzzer outside the fuzzing build: it gives the fuzzer each file of the folders it is named,
// once, so that the small cases kept among a fuzzer's seeds, the findings among them, are tried with every
// test run. A case that breaks what the fuzzer checks stops the program, as under the fuzzer.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> cases;
  for (int at = 1; at < argc; ++at) {
    for (const auto& entry : fs::directory_iterator(argv[at]))
      if (entry.is_regular_file()) cases.push_back(entry.path());
  }
  std::ranges::sort(cases);
  if (cases.empty()) {
    std::fprintf(stderr, "no cases to try\n");
    return 1;
  }
  for (const auto& path : cases) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Said first, so that a case that stops the program is named.
    std::fprintf(stderr, "%s\n", path.filename().c_str());
    std::fflush(stderr);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%zu cases\n", cases.size());
  return 0;
}
