#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/types.h"

namespace tessaron::restreamer {

/// One moof and its mdat: the pictures from one keyframe up to the next.
struct Fragment {
  std::shared_ptr<const std::string> bytes;
  /// The track's decode time where the fragment begins (its tfdt), in the track's time scale.
  u64 decode_time = 0;
  /// Where that time is written in `bytes`, and in how many bytes (4 or 8).
  std::size_t decode_time_at = 0;
  std::size_t decode_time_bytes = 0;
};

/// The fragment as one viewer's timeline has it: `shift` earlier, so that every viewer starts at zero and
/// goes on without a gap after it skipped fragments.
std::string shifted(const Fragment& fragment, u64 shift);

/// Cuts what the MP4 muxer writes into the initialisation segment (ftyp and moov) and fragments, which it
/// hands over whole.
class Mp4Cutter {
 public:
  struct Pieces {
    std::optional<std::string> init;
    std::vector<Fragment> fragments;
  };

  /// Takes the next bytes and gives back every piece that they complete.
  Result<Pieces> take(std::string_view bytes);

 private:
  std::string pending_;
  std::string init_;
  bool init_done_ = false;
  std::string moof_;
};

}  // namespace tessaron::restreamer
