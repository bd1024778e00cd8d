/*
 * Describes a cached picture by its address, type, fetch time and sizes, which SQL computes from
 * the stored bytes so that the pixels need not be read.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct ImageCacheEntry {
  RECORD(ImageCacheEntry, "One cached picture, without its pixels.");
  FIELD(std::string, url);
  FIELD(std::string, content_type);
  FIELD(std::string, fetched_at);
  FIELD(i64, bytes_len, computed("LENGTH(bytes)"), "The size of the full rendition.");
  FIELD(std::optional<i64>, thumb_bytes_len, computed("LENGTH(thumb_bytes)"),
        "Null for small and for vector pictures, which have no thumbnail.");
};

}  // namespace tessaron
