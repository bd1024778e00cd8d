#include <unistd.h>

#include <csignal>

#include "base/log.h"
#include "base/text.h"
#include "desktop/desktop_shell.h"
#include "desktop/dialogs.h"
#include "desktop/web_context.h"
#include "platform/folders.h"

namespace tessaron::desktop {
namespace {

constexpr const char* identifier = "com.tessaron.pos";
constexpr int icon_pixels = 128;

app::Application::Surroundings surroundings_for(const fs::path& data_directory) {
  auto secret_file = platform::encrypted_file_secrets(
      data_directory / "secrets.bin", platform::user_config_directory() / identifier / "secrets.key");
  return {.data_directory = data_directory,
          .downloads_directory = platform::downloads_directory(),
          .secrets = platform::keyring_secrets(data_directory, std::move(secret_file))};
}

void use_product_icon() {
  const platform::GObjectPtr<GInputStream> file(open_embedded_file("/icon.svg"));
  const platform::GObjectPtr<GdkPixbuf> icon(
      file ? gdk_pixbuf_new_from_stream_at_scale(file.get(), icon_pixels, icon_pixels, TRUE, nullptr, nullptr)
           : nullptr);
  if (icon) gtk_window_set_default_icon(icon.get());
}

/// A restart keeps the process id, and with it the helper processes of the run before, which are ending.
void reap_inherited_children() {
  const auto children = read_file(fmt::format("/proc/self/task/{}/children", ::getpid())).value_or("");
  for (const auto word : split(children, ' ')) {
    if (const auto child = parse_integer(word))
      g_child_watch_add(
          static_cast<GPid>(*child), [](GPid, gint, gpointer) {}, nullptr);
  }
}

int fail(const std::string& why) {
  log::error("{}", why);
  show_start_failure(why);
  return EXIT_FAILURE;
}

int run_app(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  // Read now: once an update has replaced the file, the link no longer names it.
  const auto program = fs::read_symlink("/proc/self/exe");

  reap_inherited_children();

  g_set_application_name(product_name);
  if (!gtk_init_check(nullptr, nullptr)) {
    log::error("{} needs a graphical session, and no display could be opened", product_name);
    return EXIT_FAILURE;
  }
  // GTK has taken on the user's locale, but numbers are written for files and peers.
  std::setlocale(LC_NUMERIC, "C");
  use_product_icon();

  const bool automated = argc > 1 && std::string_view(argv[1]) == "--automation";
  const auto data_directory = platform::user_data_directory() / identifier;
  DesktopShell shell(data_directory, automated);
  const auto ending = shell.run(surroundings_for(data_directory));
  if (!ending) return fail("Failed to setup app: " + ending.error().describe());
  if (*ending == DesktopShell::Ending::Exit) return EXIT_SUCCESS;

  // The web view's helper processes end when their sockets close, and none may be inherited.
  ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
  ::execv(program.c_str(), argv);
  return fail("Failed to restart: " + system_failure(errno).error().message);
}

}  // namespace
}  // namespace tessaron::desktop

int main(int argc, char** argv) {
  return tessaron::desktop::run_app(argc, argv);
}
