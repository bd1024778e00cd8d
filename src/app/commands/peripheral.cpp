/*
 * Connects the web view to scanners, scales and fiscal devices. Scanners and scales are opened
 * once, after which their readers push readings and errors to the shell as events until they are
 * closed. A fiscal port works by question and answer instead: the caller opens it, writes a frame,
 * reads the reply and closes it, with the bytes carried as base64. The readers and ports live in
 * the application's services, so they outlast the command that opened them.
 */
#include "app/application.h"
#include "app/command.h"
#include "base/encoding.h"
#include "hardware/scale.h"
#include "hardware/scanner.h"
#include "hardware/serial_port.h"

// Attaching and detaching readers are shell services: they keep their order, and no sale waits for them.
// A fiscal port's calls keep their order on that port alone, so a slow device holds up no other.
namespace tessaron::app {
namespace {

// The count comes in unsigned, and a value above the signed maximum would turn into a negative
// time-out. It is capped at that maximum, while ordinary values such as 250 pass unchanged.
hardware::Timeout milliseconds(u64 count) {
  return hardware::Timeout(std::min<u64>(count, std::numeric_limits<i64>::max()));
}

// The callback outlives the command, so it captures the shell by reference and not the call. The
// event name is kept as a view, which is sound for the string literals passed in this code; a name
// built at run time would dangle.
auto emitter(Call& call, std::string_view event) {
  return [&shell = call.shell(), event](const auto& payload) { shell.emit(event, payload); };
}

Result<std::vector<SerialPortInfo>> list_serial_ports(Call&) {
  return hardware::list_serial_port_infos();
}
SLOW_COMMAND(list_serial_ports, "",
             "Every serial port, since a scale or a payment terminal may sit on one too.");

Result<> open_serial_scanner(Call& call, const std::string& path, u32 baud, u64 idle_ms) {
  // Scans and errors go out under separate event names, so a listener for scans need not sort out
  // failures. The result tells whether attaching worked; later trouble arrives as an error event.
  return call.application().services().scanners.open(
      {.path = path,
       .baud = baud,
       .idle = milliseconds(idle_ms),
       .on_scan = emitter(call, "pos-hardware://serial-scan"),
       .on_error = emitter(call, "pos-hardware://serial-error")});
}
SHELL_SERVICE(open_serial_scanner, "path, baud, idleMs",
              "Attaches a reader to a scanner; scans arrive as pos-hardware://serial-scan.");

Result<> close_serial_scanner(Call& call, const std::string& path) {
  // Closing reports no result, so the command succeeds whatever the state of the port was.
  call.application().services().scanners.close(path);
  return {};
}
SHELL_SERVICE(close_serial_scanner, "path", "Detaches the scanner reader of a port.");

Result<std::vector<HidScaleInfo>> list_hid_scales(Call&) {
  return hardware::list_hid_scale_infos();
}
SLOW_COMMAND(list_hid_scales, "", "The HID devices, scales first.");

Result<> open_scale(Call& call, const std::string& path, u64 heartbeat_ms) {
  // The scale follows the scanner's pattern, with a heartbeat in place of the idle time. The path
  // given here is also what close_scale needs to find the reader again.
  return call.application().services().scales.open(
      {.path = path,
       .heartbeat = milliseconds(heartbeat_ms),
       .on_reading = emitter(call, "pos-hardware://scale-reading"),
       .on_error = emitter(call, "pos-hardware://scale-error")});
}
SHELL_SERVICE(open_scale, "path, heartbeatMs",
              "Attaches a reader to a scale; weights arrive as pos-hardware://scale-reading.");

Result<> close_scale(Call& call, const std::string& path) {
  call.application().services().scales.close(path);
  return {};
}
SHELL_SERVICE(close_scale, "path", "Detaches a scale reader.");

// The open ports are kept in one shared object and found by path, so an open, a write and a read
// in separate commands meet the same port.
hardware::FiscalPorts& fiscal_ports(Call& call) {
  return call.application().services().fiscal_ports;
}

Result<> fiscal_port_open(Call& call, const std::string& path, u32 baud) {
  return fiscal_ports(call).open(path, baud);
}
PORT_COMMAND(
    fiscal_port_open, "path, baud",
    "Opens the serial port of a fiscal device, exclusively; at the speed it is open at already, it does "
    "nothing.");

Result<> fiscal_port_close(Call& call, const std::string& path) {
  fiscal_ports(call).close(path);
  return {};
}
PORT_COMMAND(fiscal_port_close, "path", "Closes the fiscal device's port; one that is not open is no error.");

Result<> fiscal_port_write(Call& call, const std::string& path, const std::string& base64) {
  const auto frame = from_base64(base64);
  // A frame that does not decode is refused as a whole, so no part of it reaches the device.
  if (!frame) return failed("frame bytes are not valid base64");
  return fiscal_ports(call).write(path, *frame);
}
PORT_COMMAND(fiscal_port_write, "path, base64", "Writes one frame, in base64, to the fiscal port.");

Result<std::string> fiscal_port_read(Call& call, const std::string& path, u64 timeout_ms) {
  // TRY returns a port error before anything is encoded. A silent device is no error: zero bytes
  // encode to an empty string.
  return base64(TRY(fiscal_ports(call).read(path, milliseconds(timeout_ms))));
}
PORT_COMMAND(
    fiscal_port_read, "path, timeoutMs",
    "What arrived within the time-out and until the line went quiet for 40 ms, at most 4096 bytes, in "
    "base64; empty when the device said nothing.");

}  // namespace
}  // namespace tessaron::app
