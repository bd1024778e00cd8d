#pragma once

#include "storage/stream.h"

namespace tessaron::storage {

/// Passes the stream on to `next` as one zstd frame with a checksum.
std::unique_ptr<Sink> compressing(Sink& next);

/// The reverse. A stream that ends inside a frame is a failure.
std::unique_ptr<Sink> decompressing(Sink& next);

}  // namespace tessaron::storage
