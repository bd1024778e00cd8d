#include <csignal>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "desktop/desktop_shell.h"
#include "desktop/dialogs.h"
#include "desktop/web_context.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "update/built_in.h"
#include "update/release_starts.h"

namespace tessaron::desktop {
namespace {

constexpr int icon_pixels = 128;

/// What the launcher said it started this program as: a release's version, "packaged", or none when the
/// program was started by itself.
std::optional<std::string> launched_as() {
  const char* value = std::getenv(update::release_variable);
  if (value == nullptr) return std::nullopt;
  return value;
}

/// A window driven by tests asks no update feed, so that a test never reaches the maker's. A test's update
/// key, when one is given, is trusted in place of the build's.
app::Application::Surroundings surroundings_for(const fs::path& data_directory, bool automated,
                                                const std::optional<std::string>& launched,
                                                std::string update_key) {
  auto secret_file = platform::encrypted_file_secrets(
      data_directory / "secrets.bin",
      platform::user_config_directory() / platform::app_identifier / "secrets.key");
  return {.data_directory = data_directory,
          .downloads_directory = platform::downloads_directory(),
          .secrets = platform::keyring_secrets(data_directory, std::move(secret_file)),
          .outside_reach = {.update_feed = automated ? std::optional<std::string>("") : std::nullopt,
                            .update_key = std::move(update_key)},
          .launched_release = launched == update::packaged_build ? std::nullopt : launched};
}

void use_product_icon() {
  const platform::GObjectPtr<GInputStream> file(open_embedded_file("/icon.svg"));
  const platform::GObjectPtr<GdkPixbuf> icon(
      file ? gdk_pixbuf_new_from_stream_at_scale(file.get(), icon_pixels, icon_pixels, TRUE, nullptr, nullptr)
           : nullptr);
  if (icon) gtk_window_set_default_icon(icon.get());
}

/// Where a window driven by tests keeps its own restreamer: "--automation --restreamer-port PORT", so that
/// windows driven side by side on one machine never play one another's streams.
std::optional<u16> restreamer_port_asked(int argc, char** argv, bool automated) {
  if (!automated || argc < 4 || std::string_view(argv[2]) != "--restreamer-port") return std::nullopt;
  const auto port = parse_integer(argv[3]);
  if (!port || !std::in_range<u16>(*port) || *port == 0) return std::nullopt;
  return static_cast<u16>(*port);
}

int fail(StartFailure which, const std::string& why) {
  log::error("{}: {}", which == StartFailure::First ? "Failed to setup app" : "Failed to restart", why);
  show_start_failure(which, why);
  return update::failed_start_status;
}

int run_app(int argc, char** argv) {
  keep_new_files_private();
  std::signal(SIGPIPE, SIG_IGN);
  platform::give_back_freed_memory_soon();
  const auto program = platform::running_program();
  platform::reap_inherited_children();

  g_set_application_name(product_name);
  if (!gtk_init_check(nullptr, nullptr)) {
    log::error("{} needs a graphical session, and no display could be opened", product_name);
    return EXIT_FAILURE;
  }
  // GTK has taken on the user's locale, but numbers are written for files and peers.
  std::setlocale(LC_NUMERIC, "C");
  use_product_icon();

  // "--trust-update-key FILE" comes first, as the launcher reads it too; the rest follows it unchanged.
  std::string update_key;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == update::trust_key_option) {
    auto key = update::public_key_of_file(argv[2]);
    if (!key) return fail(StartFailure::First, key.error().message);
    update_key = *std::move(key);
    first = 3;
  }
  const int words = argc - first + 1;
  char** rest = argv + first - 1;
  const bool automated = words > 1 && std::string_view(rest[1]) == "--automation";
  const auto launched = launched_as();
  const auto data_directory = platform::app_data_directory();
  // The key that opens the secrets file lives apart from it; an earlier build made its folder open to others.
  (void)close_to_others(platform::user_config_directory() / platform::app_identifier);
  DesktopShell shell(data_directory, automated, restreamer_port_asked(words, rest, automated));
  const auto ending = shell.run(surroundings_for(data_directory, automated, launched, std::move(update_key)));
  if (!ending) return fail(StartFailure::First, ending.error().describe());
  if (*ending == DesktopShell::Ending::Exit) return EXIT_SUCCESS;
  // The launcher starts whichever build is newest now, which may be the update just installed.
  if (launched) return update::restart_status;

  return fail(StartFailure::Again, platform::run_afresh(program, argv).error().message);
}

}  // namespace
}  // namespace tessaron::desktop

int main(int argc, char** argv) {
  return tessaron::desktop::run_app(argc, argv);
}
