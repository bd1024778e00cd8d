/*
 * Tests the thumbnails, the black and white print renditions, the exported print files and the
 * image cache. Test pictures are made in memory with libvips, passed through the code, and decoded
 * again to compare their type and size or their pixels. Pictures that can't be processed are
 * expected to come back unchanged.
 */
#include <vips/vips8>

#include "db/database.h"
#include "media/image_cache.h"
#include "media/print_files.h"
#include "media/print_rendition.h"
#include "media/raster.h"
#include "support/support.h"

namespace tessaron::media {
namespace {

using test::must;
using vips::VImage;

/// One colour all over: grey, grey and alpha, RGB or RGBA, by the number of channels.
VImage plain(int width, int height, const std::vector<double>& channels) {
  // libvips must be started before the first image is made. Calling this again for later pictures
  // does no harm.
  VIPS_INIT("media_tests");
  const auto space = channels.size() < 3 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  // The black image gives the size and new_from_image the channels. The colour space is set by
  // hand to fit their number.
  return VImage::black(width, height)
      .new_from_image(channels)
      .copy(VImage::option()->set("interpretation", space));
}

// The format is both the file ending that picks the encoder and the second half of the content
// type. libvips allocates the buffer, so it is copied into the picture and then released with
// g_free.
Picture encoded(const VImage& image, const std::string& format = "png") {
  void* data = nullptr;
  std::size_t size = 0;
  image.write_to_buffer(("." + format).c_str(), &data, &size);
  Picture picture{"image/" + format, std::string(static_cast<char*>(data), size)};
  g_free(data);
  return picture;
}

/// "image/png 320x240", or "none".
std::string shape_of(const std::optional<Picture>& picture) {
  // The size comes from decoding the bytes, while the content type is repeated exactly as the
  // picture carries it.
  if (!picture) return "none";
  const auto raster = Raster::decode(picture->bytes).value();
  return fmt::format("{} {}x{}", picture->content_type, raster.width(), raster.height());
}

TEST(Renditions, AreScaledToTheirBoxes) {
  // A picture within 320x320 gets no thumbnail, and one pixel more is enough for one. The full
  // picture is held to 2560: 3000x200 becomes 2560x171 (170.7 rounded), with a thumbnail of
  // 320x21. A side never shrinks to nothing, so 2560x1 gives 320x1. Thumbnails are JPEG, or PNG
  // where there is an alpha channel.
  const struct {
    Picture fetched;
    const char *full, *thumb;
  } cases[] = {
      {encoded(plain(320, 100, {9, 9, 9})), "image/png 320x100", "none"},
      {encoded(plain(321, 100, {9})), "image/png 321x100", "image/jpeg 320x100"},
      {encoded(plain(480, 640, {9, 9, 9}), "webp"), "image/webp 480x640", "image/jpeg 240x320"},
      {encoded(plain(2560, 1, {9, 9, 9})), "image/png 2560x1", "image/jpeg 320x1"},
      {encoded(plain(3000, 200, {9, 9, 9}), "jpeg"), "image/jpeg 2560x171", "image/jpeg 320x21"},
      {encoded(plain(2561, 100, {9, 9, 9, 128})), "image/png 2560x100", "image/png 320x12"},
      {{" IMAGE/JPEG; q=1", encoded(plain(640, 480, {9, 128})).bytes},
       " IMAGE/JPEG; q=1 640x480",
       "image/png 320x240"},
  };
  for (const auto& [fetched, full, thumb] : cases) {
    const auto renditions = make_thumbnail(fetched);
    EXPECT_EQ(shape_of(renditions.full), full);
    EXPECT_EQ(shape_of(renditions.thumb), thumb);
  }
}

TEST(Renditions, KeepTheirColourAndTransparency) {
  const auto thumb = make_thumbnail(encoded(plain(640, 480, {200, 100, 50, 128}))).thumb.value();
  const Bytes pixels = Raster::decode(thumb.bytes).value().rgba().value();
  // A pixel takes four bytes, so this is the first one. The values must match exactly, alpha
  // included.
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{200, 100, 50, 128}));
}

TEST(Renditions, OfAPhotographTakenSidewaysAreUpright) {
  VImage photo = plain(640, 480, {9, 9, 9}).copy();
  // Orientation 6 in EXIF means that the picture must be turned by a quarter to stand upright.
  // 640x480 thus counts as 480x640, which scales to 240x320.
  photo.set("orientation", 6);
  EXPECT_EQ(shape_of(make_thumbnail(encoded(photo, "jpeg")).thumb), "image/jpeg 240x320");
}

TEST(Renditions, AreNotMadeOfDamagedOversizedOrForeignPictures) {
  const std::string png = encoded(plain(640, 480, {9})).bytes;
  const std::string jpeg = encoded(plain(640, 480, {9}), "jpeg").bytes;
  // In order: a type that is not handled, no bytes, two files cut in half, bytes of another format
  // than the type says, and a picture 12,001 pixels wide.
  const Picture cases[] = {{"image/svg+xml", png},
                           {"image/png", ""},
                           {"image/png", png.substr(0, png.size() / 2)},
                           {"image/jpeg", jpeg.substr(0, jpeg.size() / 2)},
                           {"image/png", encoded(plain(640, 480, {9}), "tiff").bytes},
                           encoded(plain(12'001, 1, {9}))};
  for (const auto& picture : cases) {
    const auto renditions = make_thumbnail(picture);
    // The loop variable refers into the array, so the difference of the pointers is the number of
    // the failing case.
    EXPECT_TRUE(renditions.full == picture && !renditions.thumb) << &picture - cases;
    EXPECT_TRUE(print_rendition(picture) == picture) << &picture - cases;
  }
}

TEST(PrintRendition, SeparatesInkFromPaper) {
  // In the results 0 is ink and 255 is paper. For 180 and 250 the line is drawn between the two
  // shades, but 140 and 160 are too close for that, so both are judged by middle grey and become
  // paper; 100 and 100 both become ink.
  const struct {
    const char* name;
    std::vector<double> left, right;
    Bytes printed;
  } cases[] = {
      {"a pale logo still prints", {180}, {250}, {0, 255}},
      {"a dark one still has paper", {10}, {90}, {0, 255}},
      {"faint shades go by middle grey", {140}, {160}, {255, 255}},
      {"so does a flat picture", {100}, {100}, {0, 0}},
      {"transparency is paper", {0, 0, 0, 255}, {0, 0, 0, 0}, {0, 255}},
      {"green is lighter than blue", {0, 255, 0}, {0, 0, 255}, {255, 0}},
  };
  for (const auto& [name, left, right, printed] : cases) {
    const auto picture = encoded(plain(1, 1, left).join(plain(1, 1, right), VIPS_DIRECTION_HORIZONTAL));
    const Bytes pixels = Raster::decode(print_rendition(picture).bytes).value().rgba().value();
    // The picture is two pixels wide with four bytes to a pixel, so bytes 0 and 4 are the red
    // values of the left and the right one.
    EXPECT_EQ((Bytes{pixels.at(0), pixels.at(4)}), printed) << name;
  }
}

TEST(PrintFiles, AreNamedForWhatTheyShow) {
  const test::TempDir temporary;
  const fs::path folder = temporary / "print";
  fs::create_directory(folder);
  EXPECT_EQ(must(export_raster(folder, "")), folder / "tessaron-raster-cbf29ce484222325.png");
  EXPECT_EQ(must(export_picture(folder, "a", encoded(plain(1, 1, {0}), "jpeg"))),
            folder / "tessaron-print-af63dc4c8601ec8c.png");
  // Bytes that don't decode are still exported, unchanged and with the ending .img, where the JPEG
  // above became a .png.
  const auto undecoded = must(export_picture(folder, "a", {"image/webp", "junk"}));
  EXPECT_EQ(undecoded.extension(), ".img");
  EXPECT_EQ(must(read_file(undecoded)), "junk");
  EXPECT_EQ(fs::status(undecoded).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ImageCache, BackfillsOnlyThePicturesThatCanHaveAThumbnail) {
  auto db = must(db::open_database(":memory:"));
  const Picture small = encoded(plain(10, 10, {9}));
  must(store_cached_image(db, "large", {.full = encoded(plain(640, 480, {9}))}, Instant()));
  must(store_cached_image(db, "small", {.full = small}, Instant()));
  // The large picture gets its thumbnail and is counted. The small one is not, and the second call
  // finds nothing left to do.
  EXPECT_EQ(must(backfill_image_thumbnails(db)), 1);
  EXPECT_EQ(must(backfill_image_thumbnails(db)), 0);
  EXPECT_EQ(shape_of(must(cached_image_thumb(db, "large"))), "image/jpeg 320x240");
  EXPECT_EQ(shape_of(must(cached_image_full(db, "large"))), "image/png 640x480");
  // Without a thumbnail of its own, a picture is served in full when its thumbnail is asked for.
  EXPECT_TRUE(must(cached_image_thumb(db, "small")) == small);

  // The small picture yields no thumbnail, so storing it must also clear the one left from the
  // large picture.
  must(store_cached_image(db, "large", make_thumbnail(small), Instant()));
  EXPECT_TRUE(must(cached_image_thumb(db, "large")) == small) << "a replaced picture loses its old thumbnail";
}

}  // namespace
}  // namespace tessaron::media
