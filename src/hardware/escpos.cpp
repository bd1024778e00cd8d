/*
 * Turns print operations into the ESC/POS bytes that a receipt printer takes. Encoder::encode is
 * the way in: it remembers the code page that a CodePageOp selects, converts later texts to it,
 * and sends every other kind to its encode_op overload. One Encoder must therefore see a job's
 * operations in print order; the free `encode` starts afresh each time and leaves text as it came.
 * Input that cannot be encoded gives a failure and no bytes.
 */
#include "hardware/escpos.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/files.h"
#include "base/money.h"
#include "base/text.h"
#include "media/raster.h"

namespace tessaron::hardware::escpos {
namespace {

constexpr int esc = 0x1B;
constexpr int gs = 0x1D;
constexpr int cancel = 0x18;
constexpr std::uintmax_t max_image_file_bytes = 64 << 20;

// Each value is cut to its low byte, so anything wider has to be split first, as little_endian_16
// does: 300 becomes 0x2C 0x01.
std::string bytes(auto... values) {
  return {static_cast<char>(values)...};
}

std::string little_endian_16(std::size_t value) {
  return bytes(value & 0xFF, value >> 8);
}

/// The characters of code page 852 from byte 0x80 on.
constexpr std::u32string_view cp852_upper_half =
    U"ÇüéâäůćçłëŐőîŹÄĆÉĹĺôöĽľŚśÖÜŤťŁ×čáíóúĄąŽžĘę¬źČş«»░▒▓│┤ÁÂĚŞ╣║╗╝Żż┐└┴┬├─┼Ăă╚╔╩╦╠═╬¤đĐĎËďŇÍÎě┘┌█▄ŢŮ▀ÓßÔŃńňŠšŔÚŕŰýÝţ´"
    U"\u00AD˝˛ˇ˘§÷¸°¨˙űŘř■\u00A0";
// A character's position is its byte less 0x80, so one entry too many or too few would shift all
// that follow.
static_assert(cp852_upper_half.size() == 128);

std::string in_code_page(std::string_view text, std::optional<CodePage> page) {
  if (!page) return std::string(text);
  std::string out;
  for (const char32_t character : utf8_characters(text)) {
    // "é" is at position 2 and becomes 0x82; a character that is not in the table prints as "?".
    const auto at = cp852_upper_half.find(character);
    out += character < 0x80              ? static_cast<char>(character)
           : at != cp852_upper_half.npos ? static_cast<char>(0x80 + at)
                                         : '?';
  }
  return out;
}

Result<std::string> encode_op(const TextOp& op, std::optional<CodePage> page) {
  std::string before;
  // The line is fed before bold, size and alignment go back to normal, because a printer takes a
  // new alignment only at the start of a line.
  std::string after = bytes(esc, 'd', 1) + bytes(esc, 'E', 0);
  if (op.align) before += bytes(esc, 'a', *op.align);
  if (op.size) {
    const auto [width, height] = *op.size;
    if (width < 1 || width > 8) return failed("Input error: invalid text_size width: {}", width);
    if (height < 1 || height > 8) return failed("Input error: invalid text_size height: {}", height);
    // Width goes in the high four bits and height in the low four, each less one: 2 wide and 3
    // high give 16 + 2 = 18.
    before += bytes(gs, '!', (width - 1) * 16 + (height - 1));
    after += bytes(gs, '!', 0);
  }
  if (op.align) after += bytes(esc, 'a', 0);
  return before + bytes(esc, 'E', op.bold) + in_code_page(op.text, page) + after;
}

struct Bitmap {
  i64 width;
  i64 height;
  Bytes rgba;

  /// Whether the pixel, laid over white paper, is darker than mid-grey.
  bool is_dark(i64 x, i64 y) const {
    const u8* pixel = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    const auto on_white = [&](int channel) {
      return (pixel[channel] * pixel[3] + (255 - pixel[3]) * 255) / 255;
    };
    // The weights add up to 5,000, so the result stays within 0 to 255: grey 128 is dark and 129
    // is not. A fully transparent pixel comes out as 255 whatever its colour.
    return (1063 * on_white(0) + 3576 * on_white(1) + 361 * on_white(2)) / 5000 < 129;
  }
};

/// Decodes the file as the format its name gives. Its content is never asked what it is, so a file that is
/// named wrongly fails here instead of printing as whatever it turns out to be.
Result<Bitmap> load_bitmap(const fs::path& file) {
  // This also refuses what is no regular file, which might never end.
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error) return system_failure(error.value());
  const auto format = media::format_named_by(file);
  if (!format) {
    return failed("{} is not named as an image that prints: its name must end in .png, .jpg or .webp",
                  file.filename().string());
  }
  // A file over the limit is never read; it ends in the same message as one that does not decode.
  const auto raster =
      size > max_image_file_bytes ? std::nullopt : media::Raster::decode(TRY(read_file(file)), *format);
  auto rgba = raster ? raster->rgba() : std::nullopt;
  if (!rgba) {
    return failed("the image is damaged, too large or not the {} that its name says",
                  media::format_name(*format));
  }
  return Bitmap{raster->width(), raster->height(), *std::move(rgba)};
}

Result<std::string> encode_op(const ImageOp& op) {
  if (op.max_width.value_or(0) % 8 != 0)
    return failed("Input error: bit image max width must be a multiple of 8");
  const auto image = load_bitmap(op.path);
  if (!image) return failed("IO error: {}", image.error().message);

  // An image that is too wide shrinks to fit a square of the widest size.
  const auto dots = [&](i64 side) {
    if (!op.max_width || image->width <= *op.max_width) return side;
    // The longer side becomes `max_width`: with a limit of 400, an image of 800 by 1,600 prints as
    // 200 by 400. At least one dot is kept, so a very thin image does not vanish.
    return std::max<i64>(1, *mul_div_round(side, *op.max_width, std::max(image->width, image->height)));
  };
  const i64 width = dots(image->width);
  const i64 height = dots(image->height);
  const auto nearest = [](i64 dot, i64 dot_count, i64 pixel_count) {
    // Samples the pixel under the middle of each dot, which stays inside the image: two dots over
    // eight pixels take pixels 2 and 6.
    return (2 * dot + 1) * pixel_count / (2 * dot_count);
  };

  // Rows are padded to whole bytes, the leftmost dot in the highest bit. A width of 10 takes 2
  // bytes, and dot 9 is bit 0x40 of the second.
  const auto row_bytes = static_cast<std::size_t>(width + 7) / 8;
  auto command = bytes(cancel, gs, 'v', '0', 0) + little_endian_16(row_bytes) +
                 little_endian_16(static_cast<std::size_t>(height));
  for (i64 y = 0; y < height; ++y) {
    Bytes row(row_bytes);
    for (i64 x = 0; x < width; ++x) {
      if (image->is_dark(nearest(x, width, image->width), nearest(y, height, image->height)))
        row[x / 8] |= 0x80 >> x % 8;
    }
    command += as_text(row);
  }
  return command;
}

Result<std::string> encode_op(const QrCodeOp& op) {
  // The 16-bit length also counts two function bytes and the "0" before the data: 65,532 + 3 =
  // 65,535.
  constexpr std::size_t max_data_bytes = 0xFFFF - 3;
  if (op.data.size() > max_data_bytes)
    return failed("IO error: out of range integral type conversion attempted");
  const auto function = [](char name, const std::string& arguments) {
    return bytes(gs, '(', 'k') + little_endian_16(arguments.size() + 2) + bytes('1', name) + arguments;
  };
  const auto model_2 = function('A', bytes('2', 0));
  const auto module_size = function('C', bytes(std::clamp<int>(op.size.value_or(4), 1, 15)));
  // The level is sent as a digit counted up from '0', so the values of QrEcc are part of what the
  // printer reads.
  const auto correction = function('E', bytes('0' + std::to_underlying(op.correction.value_or(QrEcc::M))));
  // Model, size and correction come before the data is stored with 'P', and 'Q' prints what is
  // stored, so this order matters.
  return model_2 + module_size + correction + function('P', "0" + op.data) + function('Q', "0");
}

Result<std::string> encode_op(const FeedOp& op) {
  return bytes(esc, 'd', op.lines);
}

Result<std::string> encode_op(const CutOp&) {
  return bytes(gs, 'V', 'A', 0);
}

Result<std::string> encode_op(const DrawerKickOp&) {
  return std::string(drawer_pulse);
}

Result<std::string> encode_op(const TextOp& op) {
  return encode_op(op, std::nullopt);
}

Result<std::string> encode_op(const CodePageOp&) {
  // ESC t 18: code page 852, Central Europe's.
  return bytes(esc, 't', 18);
}

Result<std::string> encode_op(const RawOp& op) {
  return std::string(as_text(op.bytes));
}

}  // namespace

Result<std::string> Encoder::encode(const PrintOp& op) {
  // Text is taken out first because the overload that std::visit would pick knows no code page.
  if (const auto* text = std::get_if<TextOp>(&op)) return encode_op(*text, code_page_);
  // The page is noted here, and the operation still goes on to std::visit, so that the printer
  // switches as well.
  if (const auto* page = std::get_if<CodePageOp>(&op)) code_page_ = page->page;
  return std::visit([](const auto& alternative) { return encode_op(alternative); }, op);
}

Result<std::string> encode(const PrintOp& op) {
  return Encoder().encode(op);
}

}  // namespace tessaron::hardware::escpos
