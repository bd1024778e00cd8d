/*
 * Puts a zstd stage in front of another Sink: what is written is compressed or decompressed and
 * handed on block by block, so the whole stream is never held in memory. The caller has to call
 * finish after the last write, which completes or checks the frame before it finishes the next
 * sink. That sink is held by reference and must outlive the stage.
 */
#include "storage/compression.h"

#include <zstd.h>

namespace tessaron::storage {
namespace {

constexpr int compression_level = 3;

// zstd returns errors in the same number as its sizes, so a status has to pass through here before
// it is used as one.
Result<std::size_t> checked(std::size_t status) {
  if (ZSTD_isError(status)) return failed("io: {}", ZSTD_getErrorName(status));
  return status;
}

class Compressor final : public Sink {
 public:
  explicit Compressor(Sink& next) : next_(next) {
    ZSTD_CCtx_setParameter(context_.get(), ZSTD_c_compressionLevel, compression_level);
    // The decompressor verifies this checksum by itself, so altered content becomes an error
    // there.
    ZSTD_CCtx_setParameter(context_.get(), ZSTD_c_checksumFlag, 1);
  }

  // One step can fill the block before it has taken all the input, hence the loop. Bytes that zstd
  // holds back come out in a later write or in finish.
  Result<> write(std::string_view bytes) override {
    ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
    while (input.pos < input.size) TRY(step(input, ZSTD_e_continue));
    return {};
  }

  Result<> finish() override {
    ZSTD_inBuffer nothing{};
    // A result above 0 means that the block was too small for what is left, so another step
    // follows. At 0 the frame's end has been written too.
    for (bool more = true; more;) more = TRY(step(nothing, ZSTD_e_end)) > 0;
    return next_.finish();
  }

 private:
  /// Answers how much the compressor still holds.
  Result<std::size_t> step(ZSTD_inBuffer& input, ZSTD_EndDirective directive) {
    ZSTD_outBuffer output{block_.data(), block_.size(), 0};
    const auto held = TRY(checked(ZSTD_compressStream2(context_.get(), &output, &input, directive)));
    TRY(next_.write({block_.data(), output.pos}));
    return held;
  }

  Sink& next_;
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context_{ZSTD_createCCtx(), ZSTD_freeCCtx};
  std::string block_ = std::string(ZSTD_CStreamOutSize(), '\0');
};

class Decompressor final : public Sink {
 public:
  explicit Decompressor(Sink& next) : next_(next) {}

  /// zstd leaves a frame's last byte unread until all of the frame's content has been taken from it.
  Result<> write(std::string_view bytes) override {
    ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
    while (input.pos < input.size) {
      ZSTD_outBuffer output{block_.data(), block_.size(), 0};
      // 0 means that a frame is decoded and fully handed out; other values mean that more is to
      // come. The flag keeps the answer of the last step, so finish fails on a stream that stops
      // inside a frame, and also on one that never brought any bytes.
      frame_is_whole_ = TRY(checked(ZSTD_decompressStream(context_.get(), &output, &input))) == 0;
      TRY(next_.write({block_.data(), output.pos}));
    }
    return {};
  }

  Result<> finish() override {
    if (!frame_is_whole_) return failed("io: the archive is cut short");
    return next_.finish();
  }

 private:
  Sink& next_;
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context_{ZSTD_createDCtx(), ZSTD_freeDCtx};
  std::string block_ = std::string(ZSTD_DStreamOutSize(), '\0');
  bool frame_is_whole_ = false;
};

}  // namespace

std::unique_ptr<Sink> compressing(Sink& next) {
  return std::make_unique<Compressor>(next);
}

std::unique_ptr<Sink> decompressing(Sink& next) {
  return std::make_unique<Decompressor>(next);
}

}  // namespace tessaron::storage
