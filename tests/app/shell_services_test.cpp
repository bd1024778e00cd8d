/*
 * Exercises the services the desktop shell offers the front end: a key-value store, files under
 * Downloads, windows and the clock. Most tests send a command by name and check the answer
 * together with what reached the disk or the fake shell. The store tests also restart the
 * application, to show what survives. The last test calls choose_boot_paint directly, since it
 * needs no application.
 */
#include "app/boot_paint.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;
using test::parsed;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using ShellServices = test::AppTest;

// Goes through the JSON writer so that quotes or backslashes in a value, such as a path, are
// escaped.
std::string argument(const std::string& key, const std::string& value) {
  return json::Value(json::Object{{key, value}}).dump();
}

TEST_F(ShellServices, TheStoreKeepsValuesAcrossARestartAndSecretsOutOfPlainFiles) {
  invoke("store_set", R"({"key":"muted","value":false})");
  // Set and then removed before the restart, so the null below shows that a removal is saved too.
  invoke("store_set", R"({"key":"gone","value":1})");
  invoke("store_remove", R"({"key":"gone"})");
  const auto secret_keys = {"backup_passphrase", "sync_credential", "intake_device", "camera_credential_7",
                            "b2b_credential"};
  for (const auto* key : secret_keys)
    invoke("store_set", fmt::format(R"({{"key":"{}","value":["hunter2"]}})", key));

  must(start());
  EXPECT_EQ(invoke("store_get", R"({"key":"muted"})"), false);
  EXPECT_TRUE(invoke("store_get", R"({"key":"gone"})").is_null());
  for (const auto* key : secret_keys) EXPECT_EQ(invoke("store_get", argument("key", key))[0], "hunter2");
  // Searches the raw bytes of what lies in the data directory, so a secret written in clear to any
  // file there fails the test, whatever that file is for.
  for (const auto& file : fs::directory_iterator(data_directory)) {
    EXPECT_THAT(must(read_file(file)), Not(HasSubstr("hunter2"))) << file;
  }

  // One call has to empty both places, the plain values and the secrets.
  must(application->store().clear());
  EXPECT_TRUE(invoke("store_get", R"({"key":"muted"})").is_null());
  EXPECT_TRUE(invoke("store_get", R"({"key":"sync_credential"})").is_null());
}

TEST_F(ShellServices, ADamagedStoreIsSetAside) {
  must(write_file_atomically(data_directory / "pos-storage.json", R"({"muted":)"));
  must(start());
  // Writing makes a new store file, so the damaged text must have been moved aside before this.
  invoke("store_set", R"({"key":"muted","value":true})");
  EXPECT_EQ(must(read_file(data_directory / "pos-storage.json.damaged")), R"({"muted":)");
}

TEST_F(ShellServices, FilesStayBelowDownloads) {
  // The folder bills does not exist yet and is created on the way.
  const auto path = invoke("downloads_write", R"({"name":"bills/1.pdf","base64":"JVBERg=="})").string_or();
  EXPECT_EQ(must(read_file(downloads / "bills/1.pdf")), "%PDF");
  invoke("downloads_open", argument("path", path));

  // Both links sit inside Downloads but lead out of it, so looking at the spelling of a path is
  // not enough.
  fs::create_directory_symlink(home.path(), downloads / "out");
  fs::create_symlink(home / "absent", downloads / "dangling");
  // new/../out/x hides the link behind a folder that does not exist. Writing to dangling would
  // create the link's target outside. Downloads2 begins with the same letters as Downloads, which
  // would fool a plain prefix comparison. An empty name and "." mean the directory itself, not a
  // file in it.
  for (const std::string name :
       {"../x", "/tmp/x", "out/x", "new/../out/x", "dangling", "../Downloads2/x", "", "."}) {
    EXPECT_THAT(failure("downloads_write", fmt::format(R"({{"name":"{}","base64":""}})", name)),
                HasSubstr("is not inside"))
        << name;
  }
  EXPECT_THAT(failure("downloads_open", argument("path", "out/data")), HasSubstr("is not inside"));
  // Just the first path reached the shell; the refused one was stopped before it.
  EXPECT_THAT(shell.opened, ElementsAre(path));
}

TEST_F(ShellServices, AreGrantedToTheKnownWindowsWhileCommandsAreOpenToAll) {
  // The third argument is the label of the calling window. The store is granted by label, while
  // host_platform answers an unknown window as well.
  EXPECT_THAT(answer("store_get", R"({"key":"a"})", "kds"), HasSubstr(R"("ok")"));
  EXPECT_THAT(answer("store_get", R"({"key":"a"})", "kds2"), HasSubstr("not allowed"));
  EXPECT_EQ(answer("host_platform", "{}", "kds2"), R"({"status":"ok","data":"linux"})");
  EXPECT_EQ(failure("window_open", R"({"window":["kds2","kds","KDS",1280,800]})"),
            "no window may be labelled kds2");
}

TEST_F(ShellServices, TheClockIsNotMovedFromTheFrontEnd) {
  const std::string refused =
      R"({"status":"error","error":{"kind":"rejected","rejection":{"code":"FORBIDDEN",)"
      R"("message":"the clock cannot be moved in a release build","permission":null,"reason":null}}})";
  // Set up or not, and whatever the offset: 0 is refused like any other.
  for (const auto* seconds : {"0", "3600", "-86400"}) {
    EXPECT_EQ(answer("dev_set_clock_offset", fmt::format(R"({{"seconds":{}}})", seconds)), refused)
        << seconds;
  }
  invoke("setup_master");
  EXPECT_EQ(answer("dev_set_clock_offset", R"({"seconds":60})"), refused);

  // Arguments are parsed before the command runs, so a malformed one gets the parse error and not
  // the refusal above.
  for (const auto* malformed : {R"({"seconds":2.5})", R"({"seconds":"60"})", "{}"}) {
    EXPECT_THAT(failure("dev_set_clock_offset", malformed),
                ::testing::StartsWith("invalid args `seconds` for command `dev_set_clock_offset`: "))
        << malformed;
  }
}

TEST(BootPaint, PrefersThePreferenceThenTheRememberedModeThenTheSystem) {
  using enum WindowTheme;
  // In the third row a remembered dark mode beats the light system, and its colour is kept as
  // written. In the fourth the preference "system" beats that remembered mode, and the number 7 is
  // no colour, so the light default is used. In the fifth "#12345" is a string but one digit
  // short, which gives no background at all instead of the default.
  const struct {
    const char* remembered;
    const char* preferences;
    WindowTheme system;
    WindowTheme theme;
    std::optional<std::string> background;
  } cases[] = {
      {"null", "null", Light, Light, "#F7F4EE"},
      {"null", "null", Dark, Dark, "#1F2220"},
      {R"({"mode":"dark","dark":"#0a0B0c"})", "null", Light, Dark, "#0a0B0c"},
      {R"({"mode":"dark","light":7})", R"({"appearance":{"themeMode":"system"}})", Light, Light, "#F7F4EE"},
      {R"({"mode":"system","dark":"#12345"})", "null", Dark, Dark, std::nullopt},
  };
  for (const auto& expected : cases) {
    const auto paint =
        choose_boot_paint(parsed(expected.remembered), parsed(expected.preferences), expected.system);
    EXPECT_EQ(paint.theme, expected.theme) << expected.remembered;
    EXPECT_EQ(paint.background, expected.background) << expected.remembered;
  }
}

}  // namespace
}  // namespace tessaron::app
