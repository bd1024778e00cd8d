/*
 * Runs a whole application inside a test and turns its callbacks into plain return values.
 * Commands go through `answer`, which blocks until the application calls back; `invoke` and
 * `failure` unpack the JSON that it returns. The shell records what it is asked, and its lock lets
 * messages be added and read on different threads.
 */
#include "support/app/app_test.h"

#include <future>

#include "app/device_profile.h"

namespace tessaron::test {

Result<> RecordingShell::open_file(const fs::path& file) {
  opened.push_back(file);
  return {};
}

Result<> RecordingShell::ask_for_power(platform::PowerAction action) {
  power_asked.push_back(action);
  return power_answer;
}

void RecordingShell::broadcast(std::string message) {
  const std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

std::vector<json::Value> RecordingShell::emitted(std::string_view event) const {
  const std::lock_guard lock(mutex_);
  std::vector<json::Value> payloads;
  for (const auto& text : messages_) {
    const auto message = parsed(text);
    if (message["event"] == json::Value(event)) payloads.push_back(message["payload"]);
  }
  return payloads;
}

std::vector<std::string> RecordingShell::broadcasts() const {
  const std::lock_guard lock(mutex_);
  // A copy, since the list may grow as soon as the lock is released.
  return messages_;
}

namespace {

/// Waits for the value that `begin` hands, from another thread, to the callback it is given.
template <class T>
T await(auto begin) {
  // Shared, because `set_value` may still be running in the other thread when `get` returns and
  // this function ends. The callback has to be called exactly once: a second call throws, and
  // without a first the wait does not end.
  const auto promise = std::make_shared<std::promise<T>>();
  auto value = promise->get_future();
  begin([promise](T outcome) { promise->set_value(std::move(outcome)); });
  return value.get();
}

}  // namespace

void AppTest::start_as_paired(const std::string& role, const std::string& device_id,
                              const std::string& device_name) {
  // The application that the constructor started is still running; the profile is there for the
  // new one that `start` opens.
  must(app::save_device_profile(data_directory, {.role = role,
                                                 .master_url = "https://127.0.0.1:1",
                                                 .device_id = device_id,
                                                 .device_name = device_name,
                                                 .device_token = std::string(64, 'a'),
                                                 .master_cert_sha256 = std::string(64, 'b')}));
  must(start());
}

Result<> AppTest::start() {
  // The old application is gone before a new one opens the same directory. If opening fails,
  // `application` stays empty.
  application.reset();
  // Both files lie under `home`, which lasts for the whole test, so a new start finds the same
  // secrets and key.
  auto secrets = platform::encrypted_file_secrets(data_directory / "secrets.bin", home / "secrets.key");
  application = TRY(app::Application::open(
      shell, {data_directory, downloads, std::move(secrets), clock, outside_reach, launched_release}));
  return await<Result<>>([&](auto started) { application->start(started); });
}

std::string AppTest::answer(const std::string& command, const std::string& arguments,
                            const std::string& window) {
  return await<std::string>([&](auto answered) {
    application->invoke({command, arguments, window, answered});
  });
}

json::Value AppTest::invoke(const std::string& command, const std::string& arguments, Where where) {
  const auto text = answer(command, arguments);
  const auto envelope = parsed(text, where);
  // `where` is the caller's line, so the failure is reported there and not here.
  if (!envelope.find("data")) abandon(command + " answered " + text, where);
  return envelope["data"];
}

std::string AppTest::failure(const std::string& command, const std::string& arguments) {
  const auto envelope = parsed(answer(command, arguments));
  // The error may be an object with a rejection, an object with a message, or bare text. They are
  // tried in that order, and "(no error)" is left when none fits.
  const auto& error = envelope["error"];
  if (const auto* rejection = error.find("rejection")) {
    return (*rejection)["code"].string_or() + ": " + (*rejection)["message"].string_or();
  }
  return error["message"].string_or(error.string_or("(no error)"));
}

}  // namespace tessaron::test
