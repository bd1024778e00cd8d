#include "lan/replica/spooled_document.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/scope_exit.h"

namespace tessaron::lan {
namespace {

constexpr std::size_t max_document_bytes = std::size_t{16} << 30;
constexpr std::size_t max_resident_bytes = 16 << 20;

/// Its name goes at once, so that not even a crash leaves it behind.
Result<int> open_nameless_file(const fs::path& directory) {
  auto name = (directory / "download-XXXXXX").string();
  const int file = mkostemp(name.data(), O_CLOEXEC);
  if (file < 0) return system_failure(errno);
  unlink(name.c_str());
  return file;
}

Result<> append(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return system_failure(errno);
    if (written > 0) bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace

Result<std::unique_ptr<SpooledDocument>> SpooledDocument::receive(const fs::path& directory,
                                                                  FunctionRef<Result<>(Sink)> download,
                                                                  std::stop_token stop) {
  const int file = TRY(open_nameless_file(directory));
  const ScopeExit close_file([&] { close(file); });
  std::size_t size = 0;
  TRY(download([&](std::string_view piece) -> Result<> {
    size += piece.size();
    if (size > max_document_bytes) return failed("the answer is too large");
    return append(file, piece);
  }));
  if (size == 0) return failed("the answer is empty");

  const void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
  if (mapped == MAP_FAILED) return system_failure(errno);
  std::unique_ptr<SpooledDocument> document(
      new SpooledDocument({static_cast<const char*>(mapped), size}, std::move(stop)));
  document->outline_ = TRY(document->take_outline(""));
  TRY(document->source_.finish());
  return document;
}

SpooledDocument::~SpooledDocument() {
  munmap(const_cast<char*>(mapped_.data()), mapped_.size());
}

Result<> SpooledDocument::each_element(std::string_view path,
                                       FunctionRef<Result<>(const json::Value&)> visit) {
  json::Value element;
  return each_element(
      path,
      [&](json::TextSource& source) -> json::Read<> {
        element = TRY(source.take_value());
        return {};
      },
      [&] { return visit(element); });
}

Result<> SpooledDocument::each_element(std::string_view path,
                                       FunctionRef<json::Read<>(json::TextSource&)> take,
                                       FunctionRef<Result<>()> use) {
  const auto list = lists_.find(path);
  if (list == lists_.end()) return {};

  source_.rewind(list->second);
  Result<> used;
  const auto walked = source_.each_element([&]() -> json::Read<> {
    TRY(take(source_));
    used = use();
    if (!used) return std::unexpected(json::ReadError{});
    return after_element();
  });
  TRY(used);
  TRY(walked);
  return {};
}

json::Read<json::Value> SpooledDocument::take_outline(const std::string& path) {
  const auto ahead = TRY(source_.peek());
  if (ahead == json::Ahead::Array) {
    lists_[path] = source_.mark();
    TRY(source_.each_element([&]() -> json::Read<> {
      TRY(source_.pass_over_value());
      return after_element();
    }));
    return json::Array{};
  }
  if (ahead != json::Ahead::Object) return source_.take_value();

  json::Object members;
  TRY(source_.each_member([&](const std::string& key) -> json::Read<> {
    members[key] = TRY(take_outline(path.empty() ? key : path + "/" + key));
    return {};
  }));
  return members;
}

json::Read<> SpooledDocument::after_element() {
  if (stop_.stop_requested()) return std::unexpected(json::ReadError{.message = "stopping"});

  // Pages that were read would otherwise count as this process's memory until the end.
  const auto offset = source_.mark().offset;
  if (offset < released_at_ || offset - released_at_ > max_resident_bytes) {
    madvise(const_cast<char*>(mapped_.data()), mapped_.size(), MADV_DONTNEED);
    released_at_ = offset;
  }
  return {};
}

}  // namespace tessaron::lan
