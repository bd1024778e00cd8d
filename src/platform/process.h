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

/// Has the allocator give freed memory back soon, once for the process before it does its work. By default
/// glibc raises the size past which a block is mapped on its own, and past which the free end of a thread's
/// heap is given back, to the largest block freed so far: after one read of several megabytes the thread's
/// heap keeps all it held at its peak for the rest of the process's life. These hold them where they are.
void give_back_freed_memory_soon();

/// Gives back to the system the whole pages of what was freed within the allocator's heaps, after a large
/// piece of work has let its memory go.
void give_back_freed_memory();

}  // namespace tessaron::platform
