/*
 * Resolves a helper's name against the running program's directory and answers the path only if
 * this process may execute it.
 */
#include "app/shell.h"

#include <unistd.h>

#include "platform/process.h"

namespace tessaron::app {

Result<std::filesystem::path> Shell::sidecar_program(std::string_view name) {
  const auto program = platform::running_program().parent_path() / name;
  if (::access(program.c_str(), X_OK) != 0) return failed("{} is missing", program.string());
  return program;
}

}  // namespace tessaron::app
