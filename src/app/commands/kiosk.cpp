/*
 * Registers a single read command that answers with what config::load_kiosk_config reads.
 */
#include "config/kiosk.h"

#include "app/command.h"

namespace tessaron::app {
namespace {

READ_COMMAND(Ordered, get_kiosk_config, config::load_kiosk_config,
             "The kiosk's settings, exactly as the engine's kiosk rules read them.");

}  // namespace
}  // namespace tessaron::app
