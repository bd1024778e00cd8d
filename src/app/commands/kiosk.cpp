#include "config/kiosk.h"

#include "app/command.h"

namespace tessaron::app {
namespace {

Result<KioskConfig> get_kiosk_config(Call& call) {
  return call.read(config::load_kiosk_config);
}
COMMAND(get_kiosk_config, "", "The kiosk's settings, exactly as the engine's kiosk rules read them.");

}  // namespace
}  // namespace tessaron::app
