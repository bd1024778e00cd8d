#include "storage/sealing.h"

#include "storage/age_header.h"

namespace tessaron::storage {
namespace {

constexpr std::size_t chunk_bytes = 64 << 10;

/// Cuts a stream into the chunks of an age payload. Each has its number in its nonce, and the last a mark,
/// so that none can be moved or dropped unnoticed.
class Chunks {
 public:
  using Step = FunctionRef<Result<>(std::string_view nonce, std::string_view chunk)>;

  explicit Chunks(std::size_t size) : size_(size) {}

  /// A full chunk waits until more follows: only then is it known not to be the last.
  Result<> add(std::string_view bytes, Step step) {
    while (pending_.size() + bytes.size() > size_) {
      const auto taken = size_ - pending_.size();
      pending_ += bytes.substr(0, taken);
      bytes.remove_prefix(taken);
      TRY(step(next_nonce(/*last=*/false), pending_));
      pending_.clear();
    }
    pending_ += bytes;
    return {};
  }

  Result<> end(Step step) { return step(next_nonce(/*last=*/true), pending_); }

 private:
  std::string next_nonce(bool last) {
    std::string nonce(Cipher::nonce_bytes, '\0');
    auto digit = nonce.rbegin();
    *digit++ = last;
    for (u64 number = count_++; number > 0; number >>= 8) *digit++ = static_cast<char>(number);
    return nonce;
  }

  const std::size_t size_;
  std::string pending_;
  u64 count_ = 0;
};

class Unchanged final : public Sink {
 public:
  explicit Unchanged(Sink& next) : next_(next) {}

  Result<> write(std::string_view bytes) override { return next_.write(bytes); }
  Result<> finish() override { return next_.finish(); }

 private:
  Sink& next_;
};

/// Encrypts or decrypts a payload, chunk by chunk.
class Payload final : public Sink {
 public:
  enum class Way { Seal, Open };

  Payload(Way way, Cipher cipher, Sink& next)
      : way_(way),
        cipher_(std::move(cipher)),
        chunks_(way == Way::Seal ? chunk_bytes : chunk_bytes + Cipher::tag_bytes),
        next_(next) {}

  Result<> write(std::string_view bytes) override {
    return chunks_.add(bytes, std::bind_front(&Payload::pass_on, this));
  }

  Result<> finish() override {
    TRY(chunks_.end(std::bind_front(&Payload::pass_on, this)));
    return next_.finish();
  }

 private:
  Result<> pass_on(std::string_view nonce, std::string_view chunk) {
    if (way_ == Way::Seal) return next_.write(TRY(cipher_.encrypt(nonce, chunk)));
    const auto plain = cipher_.decrypt(nonce, chunk);
    if (!plain) return failed("decrypt: the file is damaged or cut short");
    return next_.write(*plain);
  }

  const Way way_;
  const Cipher cipher_;
  Chunks chunks_;
  Sink& next_;
};

/// Holds the start of a stream back until it shows how the rest is to be read.
class Opener final : public Sink {
 public:
  Opener(std::string_view passphrase, Sink& next) : passphrase_(passphrase), next_(next) {}

  Result<> write(std::string_view bytes) override {
    if (body_) return body_->write(bytes);
    start_ += bytes;
    if (start_.size() < age::version_line.size()) return {};
    if (!is_sealed()) {
      body_ = std::make_unique<Unchanged>(next_);
      return body_->write(start_);
    }
    auto header = TRY(age::open_header(start_, passphrase_));
    if (!header) return {};
    body_ = std::make_unique<Payload>(Payload::Way::Open, std::move(header->payload_cipher), next_);
    return body_->write(std::string_view(start_).substr(header->bytes.size()));
  }

  Result<> finish() override {
    if (body_) return body_->finish();
    if (is_sealed()) return failed("decrypt: the header is cut short");
    return pour(start_, next_);
  }

 private:
  bool is_sealed() const { return start_.starts_with(age::version_line); }

  const std::string passphrase_;
  Sink& next_;
  std::string start_;
  std::unique_ptr<Sink> body_;
};

}  // namespace

Result<std::unique_ptr<Sink>> sealing(std::string_view passphrase, Sink& next) {
  if (passphrase.empty()) return std::make_unique<Unchanged>(next);
  auto header = TRY(age::make_header(passphrase));
  TRY(next.write(header.bytes));
  return std::make_unique<Payload>(Payload::Way::Seal, std::move(header.payload_cipher), next);
}

std::unique_ptr<Sink> unsealing(std::string_view passphrase, Sink& next) {
  return std::make_unique<Opener>(passphrase, next);
}

}  // namespace tessaron::storage
