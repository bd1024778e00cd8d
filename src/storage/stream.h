#pragma once

#include "base/files.h"
#include "base/function_ref.h"

/// Bytes on their way through compression and sealing, a block at a time, whatever the size of the whole.
namespace tessaron::storage {

class Sink {
 public:
  virtual ~Sink() = default;

  virtual Result<> write(std::string_view bytes) = 0;

  /// Ends the stream, down to the last sink of a chain. Nothing that was written counts until this succeeds.
  virtual Result<> finish() = 0;
};

/// Writes one whole stream into a sink and finishes it.
using Source = FunctionRef<Result<>(Sink&)>;

Result<> pour(std::string_view bytes, Sink& sink);
Result<> pour_file(const fs::path& file, Sink& sink);

/// Writes the stream to `file`, replacing what was there.
Result<> save_stream(const fs::path& file, Source source);

/// Writes the stream beside `file`, with the extension "part", and renames it once it is whole and durable.
Result<> publish_stream(const fs::path& file, Source source);

/// The stream in memory, for what is known to be small.
Result<std::string> collect_stream(Source source);

}  // namespace tessaron::storage
