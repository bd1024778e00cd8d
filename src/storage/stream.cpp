/*
 * Carries whole streams from files and memory into sinks. A source writes its blocks and then
 * finishes the sink; save_stream and collect_stream only provide the last sink, a file or a
 * string, and rely on the source to finish it. publish_stream does the same under a temporary name
 * and renames at the end.
 */
#include "storage/stream.h"

#include <cstdio>

#include "base/scope_exit.h"
#include "storage/disk.h"

namespace tessaron::storage {
namespace {

constexpr std::size_t block_bytes = 128 << 10;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

Result<File> open_file(const fs::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) return last_io_failure();
  return file;
}

class FileSink final : public Sink {
 public:
  explicit FileSink(File file) : file_(std::move(file)) {}

  Result<> write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) return last_io_failure();
    return {};
  }

  /// A full disk or a lost share may show only now.
  Result<> finish() override {
    // The pointer is released before the close, so that the destructor does not close the file
    // again, even when this fails. Nothing may be written afterwards.
    if (std::fclose(file_.release()) != 0) return last_io_failure();
    return {};
  }

 private:
  File file_;
};

struct MemorySink final : Sink {
  Result<> write(std::string_view bytes) override {
    content += bytes;
    return {};
  }
  Result<> finish() override { return {}; }

  std::string content;
};

}  // namespace

Result<> pour(std::string_view bytes, Sink& sink) {
  TRY(sink.write(bytes));
  return sink.finish();
}

Result<> pour_file(const fs::path& path, Sink& sink) {
  const auto file = TRY(open_file(path, "rbe"));
  std::string block(block_bytes, '\0');
  while (const auto size = std::fread(block.data(), 1, block.size(), file.get())) {
    TRY(sink.write({block.data(), size}));
  }
  // fread gives 0 at the end and on an error alike. Without this check a half-read file would be
  // finished as if whole.
  if (std::ferror(file.get())) return last_io_failure();
  return sink.finish();
}

Result<> save_stream(const fs::path& file, Source source) {
  FileSink sink(TRY(open_file(file, "wbe")));
  return source(sink);
}

Result<> publish_stream(const fs::path& file, Source source) {
  // Only the last extension is replaced: "a.db.age" is written as "a.db.part".
  const auto part = fs::path(file).replace_extension("part");
  const ScopeExit tidy([&] { discard(part); });
  TRY(save_stream(part, source));
  return io(move_into_place(part, file));
}

Result<std::string> collect_stream(Source source) {
  MemorySink sink;
  TRY(source(sink));
  return std::move(sink.content);
}

}  // namespace tessaron::storage
