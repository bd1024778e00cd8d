/*
 * Starts a Python server for one test and steers it through files in a temporary folder. Tests put
 * what it serves under `files` and how it should misbehave in `fault`, and read what it was asked
 * from `requests.log`.
 */
#include "support/update/feed.h"

#include "base/files.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::test {

UpdateFeed::UpdateFeed() {
  const std::string script = source_path("tests/support/update-feed/feed.py");
  std::vector<std::string> words{"/usr/bin/python3", script, "--dir", dir.path().string()};
  const auto [process, announced] = start_stand_in(std::move(words));
  server_ = process;
  // An announcement without an integer port leaves 0 here.
  port = static_cast<u16>(announced["port"].integer().value_or(0));
}

UpdateFeed::~UpdateFeed() {
  stop_stand_in(server_);
}

std::string UpdateFeed::url(std::string_view path) const {
  return fmt::format("https://localhost:{}/{}", port, path);
}

void UpdateFeed::publish(const fs::path& file, const std::string& name) const {
  fs::copy_file(file, dir / "files" / name, fs::copy_options::overwrite_existing);
}

void UpdateFeed::publish_text(std::string_view text, const std::string& name) const {
  EXPECT_TRUE(write_file_atomically(dir / "files" / name, text));
}

void UpdateFeed::set_fault(std::string_view fault) const {
  if (fault.empty()) {
    // Removing a file that is not there is no error, so a fault may be cleared twice.
    fs::remove(dir / "fault");
  } else {
    EXPECT_TRUE(write_file_atomically(dir / "fault", fault));
  }
}

std::vector<std::string> UpdateFeed::requests() const {
  std::vector<std::string> paths;
  // A log that cannot be read counts as no requests.
  const auto log = read_file(dir / "requests.log").value_or("");
  for (const auto line : split(log, '\n')) {
    if (!line.empty()) paths.emplace_back(line);
  }
  return paths;
}

}  // namespace tessaron::test
