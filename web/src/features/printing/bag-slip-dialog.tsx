import { orderQuery } from "@/domain/orders/queries";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { ErrorState, toast } from "@/ui";
import { OpsPreview } from "./ops-preview";
import { rollFor } from "./order-prints";
import { failureDescription, useReceiptPrinter } from "./paper-query";
import { PrintDialog } from "./print-dialog";
import { PrinterLine } from "./printer-line";
import { bagSlipPaper, printBagSlip } from "./working-prints";

/** The slip for an order's bag, as it will print on this device's receipt printer. */
export function BagSlipDialog({ orderId, onClose }: { orderId: string; onClose(): void }) {
  const t = useT("tessaron.printing");
  const printer = useReceiptPrinter();
  const roll = rollFor(printer);
  const order = useNative(orderQuery(orderId)).data;
  const ops = useNative(
    order ? { key: ["bagSlip", orderId, order, roll], read: () => bagSlipPaper(order, roll) } : null,
    { keepPrevious: true },
  );

  async function print() {
    if (!order || !printer) return false;
    try {
      await printBagSlip(order);
    } catch (error) {
      toast.error(t("dialog_failed_bag_slip"), { description: failureDescription(error) });
      return false;
    }
    toast.success(t("sent", { printer: printer.name }));
    return true;
  }

  return (
    <PrintDialog
      title={t("bag_slip_dialog_title")}
      printLabel={t("print_bag_slip")}
      ready={!!printer && !!ops.data}
      print={print}
      onClose={onClose}
    >
      {ops.error && !ops.data ? (
        <ErrorState title={t("preview_failed")} onRetry={() => ops.refetch()} />
      ) : (
        <OpsPreview ops={ops.data} roll={roll} />
      )}
      <PrinterLine printer={printer} document="bag_slip" />
    </PrintDialog>
  );
}
