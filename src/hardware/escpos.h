#pragma once

#include <string>
#include <string_view>

#include "model/printing.h"

/// Print operations as the bytes of the ESC/POS command set.
namespace tessaron::hardware::escpos {

inline constexpr std::string_view initialise = "\x1B\x40";

/// Pin 2, on for 50 ms and off for 510 ms.
inline constexpr std::string_view drawer_pulse{"\x1B\x70\x00\x19\xFF", 5};

/// A job's operations in turn. Text passes unchanged, as UTF-8, until a code page op chooses another set;
/// then a character that the page lacks is written "?". Whoever composes a document keeps control characters
/// out of it.
class Encoder {
 public:
  Result<std::string> encode(const PrintOp& op);

 private:
  std::optional<CodePage> code_page_;
};

/// One operation, as the first of a job.
Result<std::string> encode(const PrintOp& op);

}  // namespace tessaron::hardware::escpos
