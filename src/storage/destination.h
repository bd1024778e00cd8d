#pragma once

#include <vector>

#include "model/offsite.h"
#include "storage/stream.h"

namespace tessaron::storage {

/// Where archives and photos are kept, under keys such as "archives/NAME": a folder that outlives this
/// machine. Others may change or unplug it at any time, and any call may hang on a share: hold no lock.
class FolderBackend {
 public:
  explicit FolderBackend(const OffsiteDestination& destination)
      : root_(std::get<LocalPath>(destination).path) {}

  /// Whether it is there and takes a file.
  Result<> probe() const;

  /// Nobody who watches the folder sees a half-written object under its final name.
  Result<> put(const std::string& key, Source source) const;
  Result<> get(const std::string& key, Sink& sink) const;
  Result<bool> exists(const std::string& key) const;
  Result<> remove(const std::string& key) const;

  /// The bare names directly under a prefix, in byte order.
  Result<std::vector<std::string>> list(const std::string& prefix) const;

 private:
  /// Refuses a key that could lead out of the folder, and a folder that has gone: writing would make it anew
  /// on the local disk, and reading would find nothing where there is something.
  Result<fs::path> resolve(const std::string& key) const;

  fs::path root_;
};

}  // namespace tessaron::storage
