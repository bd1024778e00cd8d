/*
 * Carries print jobs, printer queries and drawer pulses to a printer over the network, USB or the
 * system's spooler. A job is encoded op by op and passed on through a send callback, which either
 * writes each burst to an open link or gathers them all for the spooler. Failures come back as
 * results, and those of a print job are logged on the way.
 */
#include "hardware/printing.h"

#include <algorithm>
#include <mutex>

#include "base/encoding.h"
#include "base/files.h"
#include "base/function_ref.h"
#include "base/log.h"
#include "hardware/escpos.h"
#include "hardware/network_printer.h"
#include "hardware/usb_printer.h"
#include "platform/spooler.h"

namespace tessaron::hardware {
namespace {

using namespace std::chrono_literals;

constexpr Timeout network_timeout = 5s;
constexpr Timeout drawer_timeout = 3s;
constexpr Timeout usb_timeout = 8s;
constexpr std::size_t max_reply_bytes = 128;

/// Only one claim on a USB printer can stand, and the drawer's pulse often comes together with the receipt.
std::unique_lock<std::mutex> await_turn(const PrinterTarget& target) {
  // One mutex for all USB printers, not one for each; other targets get a lock that holds nothing.
  static std::mutex usb_in_use;
  return std::holds_alternative<UsbPrinter>(target) ? std::unique_lock(usb_in_use)
                                                    : std::unique_lock<std::mutex>();
}

template <class T>
Result<T> logged(Result<T> outcome) {
  if (!outcome) log::error("Printer error: {}", outcome.error().message);
  return outcome;
}

template <class T>
Result<T> as_io(Result<T> outcome) {
  if (!outcome) return failed("IO error: {}", outcome.error().message);
  return outcome;
}

OpenLink open_for_job(const PrinterTarget& target) {
  if (const auto* network = std::get_if<NetworkPrinter>(&target)) {
    return connect_network_printer(TRY(resolve_printer_address(*network)), network_timeout);
  }
  const auto& usb = std::get<UsbPrinter>(target);
  log::info("Printing to the USB printer {:04x}:{:04x}", usb.vendor_id, usb.product_id);
  auto link = open_usb_printer(usb, usb_timeout);
  if (!link)
    log::error("USB printer open failed (VID {:04x} PID {:04x}): {}", usb.vendor_id, usb.product_id,
               link.error().message);
  return link;
}

/// Hands the job over in bursts: at each cut, and at the end.
Result<> encode_job(std::span<const PrintOp> ops, FunctionRef<Result<>(std::string_view)> send) {
  // Every job starts by resetting the printer, even one with no ops. Text, cut, text goes out as
  // two bursts: reset, text and cut, then the last text. A job that ends in a cut sends an empty
  // burst last.
  std::string burst(escpos::initialise);
  // One encoder serves the whole job, because a code page op holds for the text after it, across
  // cuts too.
  escpos::Encoder encoder;
  for (const PrintOp& op : ops) {
    burst += TRY(encoder.encode(op));
    if (std::holds_alternative<CutOp>(op)) TRY(send(std::exchange(burst, "")));
  }
  return send(burst);
}

Result<> print_through_spooler(const SystemPrinter& printer, std::span<const PrintOp> ops) {
  std::string job;
  TRY(encode_job(ops, [&](std::string_view burst) -> Result<> {
    job += burst;
    return {};
  }));
  return platform::print_raw_to_os_printer(printer.name, job);
}

Result<> print_directly(const PrinterTarget& target, std::span<const PrintOp> ops) {
  // Declared before the link, so that the link is closed before the next job gets its turn.
  const auto turn = await_turn(target);
  const auto link = TRY(as_io(open_for_job(target)));
  return encode_job(ops, [&](std::string_view burst) { return as_io(link->write(burst)); });
}

}  // namespace

Result<> run_print_ops(const PrinterTarget& target, std::span<const PrintOp> ops) {
  // Spooler targets must branch off here: open_for_job knows only network and USB, and its
  // std::get would throw.
  const auto* system = std::get_if<SystemPrinter>(&target);
  return logged(system ? print_through_spooler(*system, ops) : print_directly(target, ops));
}

Result<Bytes> query_printer_reply(const PrinterTarget& target, const Bytes& payload, u64 timeout_ms) {
  if (std::holds_alternative<SystemPrinter>(target)) {
    return failed("this printer is reached through the OS spooler, which cannot carry a reply");
  }
  const Timeout timeout(std::clamp<u64>(timeout_ms, 100, 10'000));
  const auto turn = await_turn(target);
  const auto* network = std::get_if<NetworkPrinter>(&target);
  auto opened = network ? connect_network_printer(TRY(resolve_printer_address(*network)), timeout)
                        : open_usb_printer(std::get<UsbPrinter>(target), timeout);
  const auto link = TRY(logged(as_io(std::move(opened))));

  // The lambda confines TRY's early return, so a failed write or read ends the exchange but not
  // the query: the caller then gets an empty reply instead of an error.
  const auto reply = as_io([&]() -> Result<std::string> {
    TRY(link->write(as_text(payload)));
    auto answer = TRY(link->read(max_reply_bytes));
    // A read that gives nothing has waited out the time-out, which the log should say as a failure does.
    if (answer.empty()) return system_failure(ETIMEDOUT);
    return answer;
  }());
  if (!reply) log::info("printer query returned nothing: {}", reply.error().message);
  return to_bytes(reply.value_or(""));
}

Result<> kick_cash_drawer(const PrinterTarget& target) {
  const auto* network = std::get_if<NetworkPrinter>(&target);
  // USB and spooler printers get the pulse as a one-op job; a network printer gets the bare pulse,
  // without the reset and with a shorter time-out.
  if (!network) return run_print_ops(target, std::array<PrintOp, 1>{DrawerKickOp{}});
  const auto link = TRY(connect_network_printer(TRY(resolve_printer_address(*network)), drawer_timeout));
  return link->write(escpos::drawer_pulse);
}

}  // namespace tessaron::hardware
