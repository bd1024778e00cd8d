#pragma once

#include "base/files.h"

/// This process across restarts: a restart runs the program afresh in the same process, so that it keeps its
/// id and its place under the desktop.
namespace tessaron::platform {

/// The program file that runs. Ask early: once an update has replaced the file, the link no longer names it.
fs::path running_program();

/// Lets the main loop collect the helper processes that a run before this one left, which are ending.
void reap_inherited_children();

/// Runs `program` in this process's place, keeping only its standard streams open. Answers only when that
/// failed.
Failure run_afresh(const fs::path& program, char** argv);

}  // namespace tessaron::platform
