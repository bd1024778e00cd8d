/*
 * Tests several platform helpers that have little in common: telling real keyboards from others,
 * giving freed memory back, claiming private folders and sealing secrets in a file. The keyboard
 * test feeds in device lists as text, and the file tests work on real files in temporary folders.
 */
#include <malloc.h>

#include <thread>

#include "platform/folders.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/secret_store.h"
#include "support/support.h"

namespace tessaron::platform {
namespace {

using test::must;

// The blank line at the end closes the entry, so entries can simply be joined.
std::string device(std::string_view name, std::string_view sysfs, std::string_view keys) {
  return fmt::format("I: Bus=0003\nN: Name=\"{}\"\nS: Sysfs={}\nH: Handlers=kbd\nB: KEY={}\n\n", name, sysfs,
                     keys);
}

TEST(Keyboard, CountsOnlyRealKeyboards) {
  constexpr auto full = "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe";
  // The button has few keys, the next two have a full key map but telling names, and the last has
  // a plain name but a virtual path.
  const auto others = device("Power Button", "/devices/LNXSYSTM:00/input0", "10000000000000 0") +
                      device("xrdp keyboard", "/devices/platform/input1", full) +
                      device("A virtual keyboard", "/devices/platform/input2", full) +
                      device("Remote control", "/devices/virtual/input/input3", full);

  EXPECT_FALSE(lists_physical_keyboard(""));
  EXPECT_FALSE(lists_physical_keyboard(others));
  // Bluetooth keyboards come through uhid, whose path is virtual too, so that prefix alone must
  // not rule a device out.
  EXPECT_TRUE(
      lists_physical_keyboard(others + device("Travel keys", "/devices/virtual/misc/uhid/input4", full)));
}

TEST(FreedMemory, IsGivenBackByAThreadThatOnceHeldALargeBlock) {
  give_back_freed_memory_soon();
  std::size_t held = 0;
  std::thread([&] {
    // Left to itself, glibc would from here keep up to 32 MiB free at the end of this thread's heap.
    volatile char* large = static_cast<char*>(std::malloc(16 << 20));
    // The volatile write keeps the compiler from dropping the allocation. By default, freeing a
    // mapped block makes glibc raise its trim threshold to twice the block's size, here 32 MiB.
    large[0] = 1;
    std::free(const_cast<char*>(large));
    const auto before = ::mallinfo2().arena;
    // 3000 blocks of 4 KiB are almost 12 MiB: under that threshold, yet well over the 4 MiB
    // allowed below.
    std::vector<void*> blocks(3000);
    for (auto& block : blocks) static_cast<volatile char*>(block = std::malloc(4096))[0] = 1;
    for (auto* block : blocks) std::free(block);
    // The minimum keeps the unsigned difference at zero if the arenas have shrunk.
    held = ::mallinfo2().arena - std::min(before, ::mallinfo2().arena);
  }).join();
  EXPECT_LT(held, std::size_t{4} << 20);
}

TEST(PrivateFolder, IsMadeForThisUserAloneAndRefusedWhenPlanted) {
  const test::TempDir temporary;
  // The second pass claims a folder that already exists and is the user's own.
  for (int twice = 0; twice < 2; ++twice) must(claim_private_folder(temporary / "made"));
  EXPECT_EQ(fs::status(temporary / "made").permissions(), fs::perms::owner_all);

  fs::create_directory(temporary / "open");
  fs::permissions(temporary / "open", fs::perms::all);
  // The link leads to a folder that was accepted above, so it is refused for being a link.
  fs::create_directory_symlink(temporary / "made", temporary / "link");
  for (const char* planted : {"open", "link"}) {
    EXPECT_EQ(test::error_of(claim_private_folder(temporary / planted)), "Permission denied (os error 13)")
        << planted;
  }
}

TEST(SecretFile, OpensOnlyWithItsKeyAndOnlyUnchanged) {
  const test::TempDir folder;
  const auto open = [&](const char* key) { return encrypted_file_secrets(folder / "secrets", folder / key); };
  const auto store_afresh = [&] {
    must(open("key")->set("mail", "hunter2"));
    ASSERT_EQ(must(open("key")->get("mail")), "hunter2");
  };

  store_afresh();
  for (const auto* file : {"secrets", "key"}) {
    EXPECT_EQ(fs::status(folder / file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
  // With the wrong key the store reads as empty, and the sealed file is set aside under another
  // name.
  EXPECT_EQ(must(open("another key")->get("mail")), std::nullopt);
  EXPECT_TRUE(fs::exists(folder / "secrets.unreadable"));

  store_afresh();
  auto sealed = must(read_file(folder / "secrets"));
  // A single flipped bit must make the whole file unreadable.
  sealed[22] ^= 1;
  must(write_file_atomically(folder / "secrets", sealed));
  EXPECT_EQ(must(open("key")->get("mail")), std::nullopt);

  store_afresh();
  must(open("key")->remove("mail"));
  EXPECT_EQ(must(open("key")->get("mail")), std::nullopt);
}

}  // namespace
}  // namespace tessaron::platform
