/*
 * Hands a job to the GTK main loop as a one-shot idle source.
 */
#include "desktop/window_thread.h"

#include <glib.h>

namespace tessaron::desktop {

void post_to_window_thread(std::function<void()> job) {
  using Job = std::function<void()>;
  const auto run = [](gpointer data) -> gboolean {
    (*static_cast<Job*>(data))();
    return G_SOURCE_REMOVE;
  };
  const auto release = [](gpointer data) { delete static_cast<Job*>(data); };
  // The heap copy belongs to the source, and `release` deletes it once the source is removed,
  // after the job has run.
  g_idle_add_full(G_PRIORITY_DEFAULT, run, new Job(std::move(job)), release);
}

}  // namespace tessaron::desktop
