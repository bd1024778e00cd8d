#pragma once

#include <mutex>

#include "app/kiosk_lock.h"
#include "hardware/fiscal_port.h"
#include "hardware/scale.h"
#include "hardware/scanner.h"
#include "net/http_client.h"
#include "update/updater.h"

namespace tessaron::app {

/// What the application keeps for its commands from one call to the next. Each part guards its own content.
struct Services {
  /// Requests to outside services, whose connections are kept for the next.
  net::HttpClient http;
  /// Requests to the cameras and consoles of a provider that accepts a self-signed certificate.
  net::HttpClient camera_http_unverified{net::Trust::any_certificate()};
  /// The readers of serial barcode scanners and of HID scales, one for each device.
  hardware::Scanners scanners;
  hardware::Scales scales;
  /// The open ports of fiscal devices.
  hardware::FiscalPorts fiscal_ports;
  /// Held while the backups folder is written to or the database replaced.
  std::mutex backup_turn;
  /// Held by an offsite run, so that two never overlap.
  std::mutex offsite_run;
  /// The kiosk's window lock and maintenance grant.
  KioskLock kiosk_lock;
  /// The update that the last check found, and whether one is being installed.
  update::UpdaterState updater;
};

}  // namespace tessaron::app
