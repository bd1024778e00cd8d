/*
 * Writes bytes as hex or base64 and reads them back. Both base64 directions push their input into
 * the low end of `pending` and take groups of 6 or 8 bits off its top, with `pending_bits`
 * counting what is still owed. Input that does not decode is refused whole.
 */
#include "base/encoding.h"

#include <array>
#include <charconv>

namespace tessaron {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The alphabet turned round at compile time: indexed by a symbol's byte, it gives 0 to 63, or -1
// for a byte that is no symbol.
constexpr auto sextets = [] {
  std::array<signed char, 256> table{};
  table.fill(-1);
  for (signed char value = 0; const unsigned char symbol : alphabet) table[symbol] = value++;
  return table;
}();

}  // namespace

std::string hex(std::string_view bytes) {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

std::optional<std::string> from_hex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (const char* pair = text.data(); pair != text.data() + text.size(); pair += 2) {
    u8 byte = 0;
    // `from_chars` stops at the first character that is no hex digit, so "4g" ends one short of
    // the pair. Either case is read.
    if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::string base64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  u32 pending = 0;
  int pending_bits = 0;
  for (const unsigned char byte : bytes) {
    pending = pending << 8 | byte;
    // After each byte 8, 10 or 12 bits wait, so one or two symbols leave. Bits already written
    // stay in `pending`, and the mask hides them.
    for (pending_bits += 8; pending_bits >= 6; pending_bits -= 6)
      text += alphabet[pending >> (pending_bits - 6) & 63];
  }
  // Fills the last symbol with zero bits: "M" leaves the bits 01, which become 010000, or "Q",
  // giving "TQ==".
  if (pending_bits > 0) text += alphabet[pending << (6 - pending_bits) & 63];
  while (text.size() % 4 != 0) text += '=';
  return text;
}

Result<std::string> from_base64(std::string_view text) {
  // With nothing but "=" the search finds no position, and adding 1 to `npos` wraps to 0: no
  // symbols.
  const auto symbols = text.substr(0, text.find_last_not_of('=') + 1);
  std::string bytes;
  bytes.reserve(symbols.size() / 4 * 3 + 2);
  u32 pending = 0;
  int pending_bits = 0;
  for (std::size_t offset = 0; const unsigned char symbol : symbols) {
    if (sextets[symbol] < 0) return failed("Invalid symbol {}, offset {}.", int{symbol}, offset);
    pending = pending << 6 | static_cast<u32>(sextets[symbol]);
    pending_bits += 6;
    if (pending_bits >= 8) {
      pending_bits -= 8;
      bytes += static_cast<char>(pending >> pending_bits);
    }
    ++offset;
  }
  // One symbol left over holds six bits, too few for a byte.
  if (symbols.size() % 4 == 1) return failed("Invalid input length: {}", symbols.size());
  if (text.size() != (symbols.size() + 3) / 4 * 4) return failed("Invalid padding");
  // Left-over bits must be zero, so that each value has one spelling: "TR==" would also give "M",
  // but leaves 0001.
  if ((pending & ((1U << pending_bits) - 1)) != 0) {
    return failed("Invalid last symbol {}, offset {}.", int{symbols.back()}, symbols.size() - 1);
  }
  return bytes;
}

}  // namespace tessaron
