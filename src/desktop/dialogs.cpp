/*
 * Shows two modal GTK dialogs, a folder chooser and a start-failure message, each run in a nested
 * main loop and destroyed before its function returns. The chooser takes its button labels from
 * GTK's catalogue, the failure message from user_texts().
 */
#include "desktop/dialogs.h"

#include "base/scope_exit.h"
#include "base/text.h"
#include "desktop/desktop_texts.h"
#include "model/window.h"
#include "platform/glib.h"

namespace tessaron::desktop {
namespace {

/// A text of GTK's own, in the system's language.
const char* toolkit_text(const char* english) {
  return g_dgettext("gtk30", english);
}

}  // namespace

std::optional<fs::path> run_folder_picker(GtkWindow* parent) {
  // The extra reference keeps the object valid after gtk_widget_destroy(), which makes GTK drop
  // its own.
  const platform::GObjectPtr<GtkWidget> dialog(GTK_WIDGET(g_object_ref(gtk_file_chooser_dialog_new(
      nullptr, parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, toolkit_text("_Cancel"), GTK_RESPONSE_CANCEL,
      toolkit_text("_Select"), GTK_RESPONSE_ACCEPT, nullptr))));
  const ScopeExit close([&] { gtk_widget_destroy(dialog.get()); });
  // If the parent goes while the dialog runs, the dialog is destroyed too and gtk_dialog_run()
  // returns a response other than ACCEPT, so the result is none.
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog.get()), TRUE);
  if (gtk_dialog_run(GTK_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;

  const auto folder = platform::take_text(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog.get())));
  // A folder whose name is not valid UTF-8 counts as no choice.
  if (folder.empty() || find_invalid_utf8(folder)) return std::nullopt;
  return folder;
}

void show_start_failure(StartFailure which, const std::string& why) {
  // In the texts' own language, which the C library may have no locale for, and GTK's own texts would not be.
  const auto& texts = user_texts();
  gtk_widget_set_default_direction(is_right_to_left(texts) ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
  const auto headline =
      with_product(which == StartFailure::First ? texts.could_not_start : texts.could_not_start_again);
  // The texts go in through "%s", so a percent sign in them is shown and not read as a format.
  auto* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s",
                                        headline.c_str());
  // A string_view need not end in a null byte, so the label is copied into a string for the call.
  gtk_dialog_add_button(GTK_DIALOG(dialog), std::string(texts.close).c_str(), GTK_RESPONSE_CLOSE);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", why.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), headline.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace tessaron::desktop
