#pragma once

#include <gtk/gtk.h>

#include "base/files.h"

/// The system's own dialogs. Each runs on the window thread and returns when it is closed.
namespace tessaron::desktop {

/// None when the operator cancels, or `parent` closes meanwhile.
std::optional<fs::path> run_folder_picker(GtkWindow* parent);

/// Which start failed: the program's own, or the fresh one that it runs after an update.
enum class StartFailure { First, Again };

/// Says, in the user's language, that the application cannot start, and why, to someone who has no terminal
/// open.
void show_start_failure(StartFailure which, const std::string& why);

}  // namespace tessaron::desktop
