/*
 * Sends print jobs, drawer pulses and printer queries to the hardware layer, and PDFs to the
 * system's spooler. The handlers share no state of their own. The data directory tells two of them
 * whether the till is in training: a composed job then gains a banner and the drawer stays shut.
 * Whatever error the lower layer reports is the command's answer.
 */
#include "hardware/printing.h"

#include "app/command.h"
#include "app/device_profile.h"
#include "app/gates.h"
#include "base/encoding.h"
#include "base/text.h"
#include "hardware/usb_printer.h"
#include "platform/spooler.h"

namespace tessaron::app {
namespace {

// `ops` is taken by value, so the banner goes into this call's own copy and the caller's job stays
// as it was.
Result<> print_ops(Call& call, const PrinterTarget& target, std::vector<PrintOp> ops) {
  if (is_in_training(call.data_directory())) {
    // Three ops go in at the front: a job of 5 ops is sent as 8, and an empty job still prints the
    // banner.
    ops.insert(ops.begin(),
               {TextOp{.text = "TRAINING", .bold = true, .align = Align::Center, .size = {{2, 2}}},
                TextOp{.text = "NOT A RECEIPT", .bold = true, .align = Align::Center}, FeedOp{1}});
  }
  return hardware::run_print_ops(target, ops);
}
SLOW_COMMAND(
    print_ops, "target, ops",
    "Runs a composed print job. In training a banner goes first, so that it cannot pass for a receipt.");

Result<Bytes> query_printer(Call&, const PrinterTarget& target, const Bytes& payload, u64 timeout_ms) {
  return hardware::query_printer_reply(target, payload, timeout_ms);
}
SLOW_COMMAND(query_printer, "target, payload, timeoutMs",
             "A printer's raw reply to query bytes; empty when it does not know the query.");

Result<> open_cash_drawer(Call& call, const PrinterTarget& target, const std::string& actor_staff_id) {
  // The permission comes before the training check, so an actor without it gets the same refusal
  // in either mode.
  TRY(require_actor_permission(call, actor_staff_id, Permission::CashMove, "opening the drawer"));
  if (is_in_training(call.data_directory())) return illegal_state("the drawer does not open in training");
  return hardware::kick_cash_drawer(target);
}
SLOW_COMMAND(open_cash_drawer, "target, actorStaffId",
             "Pulses the cash drawer through its printer, printing nothing.");

Result<> print_document(Call&, const std::optional<std::string>& queue, const std::string& base64,
                        const std::string& title, const std::optional<std::string>& media) {
  // Decoding comes first, so text that is not base64 ends the call before the spooler is involved.
  const auto pdf = from_base64(base64);
  if (!pdf) return failed("document bytes are not valid base64");
  return platform::print_pdf(non_blank(queue), *pdf, title, non_blank(media));
}
SLOW_COMMAND(print_document, "queue, base64, title, media",
             "Hands a PDF to an office printer; with no queue, to the default one.");

Result<std::vector<UsbDeviceInfo>> list_usb_devices(Call&) {
  return hardware::list_usb_printers();
}
SLOW_COMMAND(list_usb_devices, "", "The USB devices that look like printers.");

Result<std::vector<SystemPrinterInfo>> list_system_printers(Call&) {
  return platform::list_os_printers();
}
SLOW_COMMAND(list_system_printers, "", "The queues of the system's spooler.");

}  // namespace
}  // namespace tessaron::app
