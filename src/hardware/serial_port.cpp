/*
 * Finds serial ports and opens them for raw bytes. Listing goes through libserialport and adds
 * what sysfs and the links directory tell; opening uses termios directly, takes the port for this
 * program alone, and only then changes its settings. Failures to open carry a cause, so that
 * callers can give fitting advice.
 */
#include "hardware/serial_port.h"

#include <fcntl.h>
#include <libserialport.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>

#include "base/files.h"
#include "base/scope_exit.h"

namespace tessaron::hardware {
namespace {

// The subsystem link resolves to the device's bus. A port without one gives an empty path, and so
// false.
bool is_on_pci(const fs::path& port) {
  std::error_code ignored;
  return fs::canonical("/sys/class/tty" / port.filename() / "device/subsystem", ignored).filename() == "pci";
}

std::optional<std::string> optional_text(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

SerialPortInfo describe(sp_port* port) {
  const std::string path = sp_get_port_name(port);
  const auto transport = sp_get_port_transport(port);
  // The PCI guess stands only for ports that libserialport calls neither Bluetooth nor USB; those
  // kinds replace it below.
  SerialPortInfo info{.path = path,
                      .kind = is_on_pci(path) ? SerialPortKind::Pci : SerialPortKind::Unknown,
                      .likely = transport != SP_TRANSPORT_NATIVE || is_likely_port_name(path),
                      .stable_path = stable_serial_path(path)};
  if (transport == SP_TRANSPORT_BLUETOOTH) info.kind = SerialPortKind::Bluetooth;
  if (transport != SP_TRANSPORT_USB) return info;

  info.kind = SerialPortKind::Usb;
  if (int vid = 0, pid = 0; sp_get_port_usb_vid_pid(port, &vid, &pid) == SP_OK) {
    info.vid = static_cast<u16>(vid);
    info.pid = static_cast<u16>(pid);
  }
  info.manufacturer = optional_text(sp_get_port_usb_manufacturer(port));
  info.product = optional_text(sp_get_port_usb_product(port));
  info.serial_number = optional_text(sp_get_port_usb_serial(port));
  return info;
}

// Busy and everything else not listed stay Other, told apart only by the system's text.
std::unexpected<PortError> port_error(int error_number) {
  auto cause = PortError::Cause::Other;
  if (error_number == ENOENT || error_number == ENODEV || error_number == ENXIO)
    cause = PortError::Cause::Missing;
  if (error_number == EACCES || error_number == EPERM) cause = PortError::Cause::Denied;
  return std::unexpected(PortError{cause, std::generic_category().message(error_number)});
}

}  // namespace

bool is_likely_port_name(const fs::path& path) {
  const auto name = path.filename().string();
  return std::ranges::any_of(std::array{"ttyUSB", "ttyACM", "rfcomm", "cu.usb", "tty.usb"},
                             [&](const char* prefix) { return name.starts_with(prefix); });
}

std::optional<std::string> stable_serial_path(const fs::path& port, const fs::path& links) {
  std::error_code ignored;
  const auto device = fs::canonical(port, ignored);
  // Without this, a port that does not resolve would equal the first dangling link, as both give
  // an empty path.
  if (device.empty()) return std::nullopt;
  for (const auto& link : fs::directory_iterator(links, ignored)) {
    if (fs::canonical(link, ignored) == device) return link.path().string();
  }
  return std::nullopt;
}

Result<std::vector<SerialPortInfo>> list_serial_port_infos() {
  sp_port** ports = nullptr;
  if (sp_list_ports(&ports) != SP_OK)
    return failed("could not list serial ports: {}", std::generic_category().message(errno));
  const ScopeExit release([&] { sp_free_port_list(ports); });
  std::vector<SerialPortInfo> infos;
  for (sp_port** port = ports; *port; ++port) infos.push_back(describe(*port));
  return infos;
}

// libserialport only opens ports that have modem lines, which virtual ones lack.
std::expected<Descriptor, PortError> open_serial_port(const std::string& path, u32 baud) {
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port from
  // becoming the controlling terminal.
  Descriptor port(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  termios settings{};
  // tcgetattr also turns away a path that is no terminal.
  if (port.number() < 0 || tcgetattr(port.number(), &settings) != 0) return port_error(errno);
  // The lock keeps out whoever asks for it first; the terminal's own exclusive mode keeps out every other
  // program that opens the port afterwards.
  if (::flock(port.number(), LOCK_EX | LOCK_NB) != 0) return port_error(EBUSY);
  if (::ioctl(port.number(), TIOCEXCL) != 0) return port_error(errno);

  cfmakeraw(&settings);
  // cfmakeraw already sets 8 bits without parity. This adds one stop bit, no hardware flow
  // control, and CLOCAL, so that missing modem lines don't matter.
  settings.c_cflag = (settings.c_cflag | CLOCAL | CREAD) & ~(CSTOPB | CRTSCTS);
  settings.c_iflag &= ~(IXOFF | IXANY);
  if (cfsetspeed(&settings, baud) != 0 || tcsetattr(port.number(), TCSANOW, &settings) != 0)
    return port_error(errno);
  // Drops bytes that were queued before the settings took effect.
  tcflush(port.number(), TCIOFLUSH);
  return port;
}

}  // namespace tessaron::hardware
