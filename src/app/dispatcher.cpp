#include "app/dispatcher.h"

#include "app/application.h"
#include "app/command.h"
#include "app/grants.h"
#include "platform/process.h"

namespace tessaron::app {
namespace {

/// The shell's own errors are plain texts, unlike the failures of a command.
Reply refusal(std::string_view text) {
  return {.ok = false, .json = json::quote(text)};
}

Reply run(Application& application, const NamedCommand& command, const Invocation& invocation) {
  if (command.lane == Lane::Shell && !is_granted_window(invocation.window)) {
    return refusal(fmt::format("{} is not allowed in the window {}", command.name, invocation.window));
  }
  if (!serves_while_damaged(command.name) && application.damaged_database()) {
    return failure_reply(
        failed("not possible while the venue's data cannot be read — restore a backup first").error());
  }
  const auto arguments = command.locate(invocation.arguments);
  if (!arguments) return arguments.error();
  try {
    Call call(application, invocation.window, command.lane);
    return command.run(command, call, *arguments);
  } catch (const std::exception& fault) {
    return failure_reply(internal_error("{} failed unexpectedly: {}", command.name, fault.what()).error());
  }
}

/// One invocation with its command, to be answered on whichever thread runs it.
struct Job {
  Application& application;
  const NamedCommand& command;
  Invocation invocation;

  void operator()() const { invocation.answer(run(application, command, invocation).envelope()); }
};

/// The path that a port's command names. Arguments that do not read are the command's to refuse, in the
/// turn of the port "".
std::string port_of(const std::string& arguments) {
  const auto value = json::parse(arguments);
  return value ? (*value)["path"].string_or() : "";
}

}  // namespace

void Dispatcher::dispatch(Invocation invocation) {
  const auto entry = command_catalogue().find(invocation.command);
  if (entry == command_catalogue().end()) {
    invocation.answer(refusal(fmt::format("Command {} not found", invocation.command)).envelope());
    return;
  }

  const auto& command = entry->second;
  Job job{application_, command, std::move(invocation)};
  switch (command.lane) {
    case Lane::Ordered: return ordered_.post(std::move(job));
    case Lane::Shell: return shell_.post(std::move(job));
    case Lane::Slow:
      // A slow command reads much and lets it all go at its end, in its thread's heap: what it freed is given
      // back then rather than held until that heap is needed again, which at rest is never.
      return ordered_.post([this, job = std::move(job)]() mutable {
        slow_.post([job = std::move(job)] {
          job();
          platform::give_back_freed_memory();
        });
      });
    case Lane::Port:
      // The path is read in the command's turn, away from the window thread.
      return ordered_.post([this, job = std::move(job)]() mutable {
        auto port = port_of(job.invocation.arguments);
        ports_.post(std::move(port), std::move(job));
      });
  }
}

}  // namespace tessaron::app
