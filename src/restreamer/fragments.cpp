#include "restreamer/fragments.h"

namespace tessaron::restreamer {
namespace {

constexpr std::size_t box_header_bytes = 8;
/// No fragment of a camera's stream comes near this; a muxer that wrote one would be broken.
constexpr u64 max_box_bytes = 64 << 20;

u64 read_be(std::string_view bytes, std::size_t at, std::size_t count) {
  u64 value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void write_be(std::string& bytes, std::size_t at, std::size_t count, u64 value) {
  for (std::size_t i = count; i-- > 0;) {
    bytes[at + i] = static_cast<char>(value & 0xff);
    value >>= 8;
  }
}

struct Box {
  std::string_view type;
  std::size_t start = 0;  ///< Of the box's header, within what was searched.
  std::size_t size = 0;
};

/// The boxes within `bytes[from, to)`, stopping at the first that does not fit.
std::vector<Box> boxes_in(std::string_view bytes, std::size_t from, std::size_t to) {
  std::vector<Box> found;
  while (from + box_header_bytes <= to) {
    const auto size = read_be(bytes, from, 4);
    if (size < box_header_bytes || from + size > to) break;
    found.push_back({bytes.substr(from + 4, 4), from, static_cast<std::size_t>(size)});
    from += size;
  }
  return found;
}

/// Where the tfdt of the moof's first track keeps its time, and in how many bytes.
std::optional<std::pair<std::size_t, std::size_t>> find_decode_time(std::string_view moof) {
  for (const auto& traf : boxes_in(moof, box_header_bytes, moof.size())) {
    if (traf.type != "traf") continue;
    for (const auto& box : boxes_in(moof, traf.start + box_header_bytes, traf.start + traf.size)) {
      if (box.type != "tfdt" || box.size < 16) continue;
      const auto version = static_cast<unsigned char>(moof[box.start + 8]);
      const std::size_t bytes = version == 1 ? 8 : 4;
      if (box.size < 12 + bytes) return std::nullopt;
      return std::pair{box.start + 12, bytes};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string shifted(const Fragment& fragment, u64 shift) {
  std::string bytes = *fragment.bytes;
  if (fragment.decode_time_bytes > 0) {
    const u64 time = fragment.decode_time >= shift ? fragment.decode_time - shift : 0;
    write_be(bytes, fragment.decode_time_at, fragment.decode_time_bytes, time);
  }
  return bytes;
}

Result<Mp4Cutter::Pieces> Mp4Cutter::take(std::string_view bytes) {
  Pieces pieces;
  pending_.append(bytes);
  std::size_t at = 0;
  while (pending_.size() - at >= box_header_bytes) {
    u64 size = read_be(pending_, at, 4);
    std::size_t header = box_header_bytes;
    if (size == 1) {
      if (pending_.size() - at < 16) break;
      size = read_be(pending_, at + 8, 8);
      header = 16;
    }
    if (size < header || size > max_box_bytes) return failed("the muxer wrote a box of {} bytes", size);
    if (pending_.size() - at < size) break;
    const std::string_view box(pending_.data() + at, size);
    const auto type = box.substr(4, 4);
    if (!init_done_) {
      init_.append(box);
      if (type == "moov") {
        pieces.init = std::exchange(init_, {});
        init_done_ = true;
      }
    } else if (type == "moof") {
      moof_ = box;
    } else if (type == "mdat" && !moof_.empty()) {
      Fragment fragment;
      const auto time_at = find_decode_time(moof_);
      if (time_at) {
        fragment.decode_time = read_be(moof_, time_at->first, time_at->second);
        fragment.decode_time_at = time_at->first;
        fragment.decode_time_bytes = time_at->second;
      }
      auto whole = std::exchange(moof_, {});
      whole.append(box);
      fragment.bytes = std::make_shared<const std::string>(std::move(whole));
      pieces.fragments.push_back(std::move(fragment));
    }
    // Anything else between fragments (an sidx, a free box) the player does not need.
    at += size;
  }
  pending_.erase(0, at);
  return pieces;
}

}  // namespace tessaron::restreamer
