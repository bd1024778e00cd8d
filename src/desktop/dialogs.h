#pragma once

#include <gtk/gtk.h>

#include "base/files.h"

/// The system's own dialogs. Each runs on the window thread and returns when it is closed.
namespace tessaron::desktop {

/// None when the operator cancels, or `parent` closes meanwhile.
std::optional<fs::path> run_folder_picker(GtkWindow* parent);

/// Says why the application cannot start, to someone who has no terminal open.
void show_start_failure(const std::string& why);

}  // namespace tessaron::desktop
