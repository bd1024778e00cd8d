#include "device.h"

#include <future>

namespace tessaron::bench {

Device::Device(const fs::path& directory, const Clock& clock, Listener listener,
               engine::Engine::Tallying tallying)
    : listener_(std::move(listener)) {
  auto secrets = platform::encrypted_file_secrets(directory / "secrets.bin", directory / "secrets.key");
  application_ =
      must(app::Application::open(*this, {.data_directory = directory,
                                          .downloads_directory = directory / "downloads",
                                          .secrets = std::move(secrets),
                                          .clock = clock,
                                          .tallies_beside = tallying == engine::Engine::Tallying::Beside}));
  const auto started = std::make_shared<std::promise<Result<>>>();
  application_->start([started](Result<> outcome) { started->set_value(std::move(outcome)); });
  must(started->get_future().get());
}

std::string Device::answer(const std::string& command, json::Object arguments) {
  const auto answered = std::make_shared<std::promise<std::string>>();
  application_->invoke({command, json::to_text(arguments), main_window,
                        [answered](std::string text) { answered->set_value(std::move(text)); }});
  auto text = answered->get_future().get();
  if (!text.starts_with(R"({"status":"ok")")) throw std::runtime_error(command + " answered " + text);
  return text;
}

json::Value Device::invoke(const std::string& command, json::Object arguments) {
  return must(json::parse(answer(command, std::move(arguments))))["data"];
}

engine::Engine& Device::engine() {
  return *must(application_->runtime().lease().require_engine());
}

void Device::broadcast(std::string message) {
  if (listener_) listener_(message);
}

}  // namespace tessaron::bench
