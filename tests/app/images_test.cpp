/*
 * Checks the image commands: which bytes they accept, then storing, looking up, listing and
 * removing images by url.
 */
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

class Images : public AppTest {
 protected:
  void put(std::string_view url, std::string_view base64) {
    invoke("images_put",
           fmt::format(R"({{"url": "{}", "contentType": "image/gif", "base64": "{}"}})", url, base64));
    // Gives each image its own fetch time, one second apart.
    clock.advance(std::chrono::seconds(1));
  }
};

TEST_F(Images, OnlyCanonicalBase64IsTakenEvenBeforeSetUp) {
  // In turn: padding left out, stray bits in the last digit, a space, a newline written as a JSON
  // escape, and the URL alphabet.
  for (const char* text : {"QQ", "QR==", "Q Q==", "QQ==\\n", "-_=="}) {
    const auto arguments = fmt::format(R"({{"url": "a", "contentType": "image/png", "base64": "{}"}})", text);
    EXPECT_EQ(failure("images_put", arguments), "image bytes are not valid base64");
    EXPECT_EQ(failure("print_raster_export", arguments), "raster bytes are not valid base64");
  }
  // Good bytes get as far as the set-up check, so the bytes are checked first.
  EXPECT_EQ(failure("images_put", R"({"url": "a", "contentType": "image/png", "base64": "QQ=="})"),
            "device not set up");
}

TEST_F(Images, AreStoredListedAndDropped) {
  invoke("setup_master");
  put("a", "QUJD");
  put("empty", "");
  // Replaces the three bytes stored before: the total below is 1, from this byte and the empty
  // image.
  put("a", "QQ==");
  const std::string urls = R"({"urls": ["b", "a", "", "a", "b"]})";
  EXPECT_EQ(invoke("images_missing", urls), parsed(R"(["b"])"));
  EXPECT_EQ(invoke("images_get_many", urls), parsed(R"([["a", "data:image/gif;base64,QQ=="]])"));
  EXPECT_EQ(invoke("images_get_full", R"({"url": "empty"})"), "data:image/gif;base64,");
  EXPECT_EQ(invoke("images_get", R"({"url": "b"})"), nullptr);
  EXPECT_EQ(invoke("images_export", R"({"url": "b"})"), nullptr);
  EXPECT_EQ(invoke("images_total_bytes"), 1);
  EXPECT_EQ(invoke("images_list")[0], parsed(R"({"url": "a", "contentType": "image/gif",
      "fetchedAt": "2026-03-14T12:00:02.000Z", "bytesLen": 1, "thumbBytesLen": null})"));

  // `empty` is the one image not in the list to keep; `b` was never stored and does not count.
  EXPECT_EQ(invoke("images_prune", R"({"keep": ["a", "b"]})"), 1);
  EXPECT_EQ(invoke("images_delete", R"({"url": "a"})"), true);
  EXPECT_EQ(invoke("images_delete", R"({"url": "a"})"), false);
  put("c", "QQ==");
  EXPECT_EQ(invoke("images_prune", R"({"keep": []})"), 1);
}

}  // namespace
}  // namespace tessaron::test
