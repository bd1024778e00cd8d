/*
 * Runs the headless host as a child process and sends it commands over HTTP. start() launches it
 * and reads from its standard output the address and token that ask() needs, so no command can be
 * sent before it. invoke() builds on ask() for commands that must succeed, and the helpers at the
 * end use it to prepare a master and wait for its port.
 */
#include "simulation/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "hardware/descriptor.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {

using namespace std::chrono_literals;

void HostProcess::start() {
  // The host's program is expected in the same directory as the running test program, whatever the
  // working directory is.
  const std::string program = fs::read_symlink("/proc/self/exe").parent_path() / "tessaron-headless";
  const char* arguments[] = {program.c_str(), "--data-dir", directory.path().c_str(), nullptr};
  int ends[2];
  // Both ends close on exec, so the host keeps only the copy made as its standard output.
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const hardware::Descriptor output(ends[0]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  EXPECT_EQ(
      posix_spawn(&process_, program.c_str(), &actions, nullptr, const_cast<char**>(arguments), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  // The parent's writing end is closed by now, so a host that dies before announcing itself ends
  // this read early instead of holding it for 60 seconds.
  address_ = parsed(must(output.read_some(4096, 60s)));
}

void HostProcess::kill() {
  // Waiting after the signal makes sure that the process is gone when kill() returns and leaves no
  // zombie behind.
  if (is_running() && ::kill(process_, SIGKILL) == 0) ::waitpid(process_, nullptr, 0);
  process_ = 0;
}

// Null means no valid answer, which lets a caller that kills hosts on purpose tell this from an
// error the host reported.
json::Value HostProcess::ask(const std::string& command, const json::Object& arguments) {
  const auto response =
      client_.send({.method = "POST",
                    .url = address_["url"].string_or() + "/invoke/" + command,
                    .headers = {{"authorization", "Bearer " + address_["token"].string_or()}},
                    .body = json::to_text(arguments),
                    .timeout = 60s});
  // Only a host that did the command answers 200. A stopping host answers 503, and a host that took the port
  // of one killed meanwhile refuses its token: neither is an answer from this one.
  return response && response->status == 200 ? parsed(response->body) : json::Value();
}

json::Value HostProcess::invoke(const std::string& command, const json::Object& arguments) {
  const auto answer = ask(command, arguments);
  if (answer["status"] != "ok") throw std::runtime_error(command + " answered " + answer.dump());
  return answer["data"];
}

std::string open_traffic_master(HostProcess& master) {
  json::Array entries;
  for (const auto& [key, value] : Traffic::settings()) entries.push_back(json::Array{key, value});
  master.invoke("setup_master");
  master.invoke("set_venue_config", {{"entries", entries}});
  master.invoke("set_catalog_cache", {{"brand", "house"}, {"etag", "1"}, {"payload", Traffic::catalog()}});
  master.invoke("staff_create", {{"name", "Olga"}, {"role", "owner"}});
  return master.invoke("get_staff")[0]["id"].string_or();
}

testing::AssertionResult listens_on(HostProcess& master, u16 port) {
  json::Value network;
  // The last answer is kept outside the lambda so that a failure can show what the master
  // reported.
  if (eventually([&] {
        network = master.invoke("lan_settings");
        return network["listeningOn"] == port;
      }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the master's network: " << json::to_text(network);
}

}  // namespace tessaron::test
