// The printers attached to this computer: its USB printers and its print queues, asked afresh each time.

import { failureText } from "@/domain/failures";
import { printers } from "@/domain/printing/printers";
import { useSetting } from "@/domain/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type SystemPrinterInfo, type UsbDeviceInfo } from "@/native/bindings.gen";
import { type NativeQuery, reload, useNative } from "@/native/query";
import { type FoundPrinter, foundPrinters } from "./printer-setup";

interface Listing {
  usb: UsbDeviceInfo[];
  queues: SystemPrinterInfo[];
  usbFailed: boolean;
  queuesFailed?: string;
}

const KEY = ["attached-printers"];

/** Both lists at once. A bus that cannot be read is said so; the queues are shown all the same. */
const attachedQuery: NativeQuery<Listing> = {
  key: KEY,
  read: async () => {
    const [usb, queues] = await Promise.allSettled([
      unwrap(commands.listUsbDevices()),
      unwrap(commands.listSystemPrinters()),
    ]);
    return {
      usb: usb.status === "fulfilled" ? usb.value : [],
      queues: queues.status === "fulfilled" ? queues.value : [],
      usbFailed: usb.status === "rejected",
      queuesFailed: queues.status === "rejected" ? failureText(queues.reason) : undefined,
    };
  },
};

export function useAttachedPrinters() {
  const configured = useSetting(printers);
  const { data, isFetching } = useNative(attachedQuery);
  const found: FoundPrinter[] = data
    ? foundPrinters(data.usb, data.queues, configured, {
        queueDetail: (port) => t("tessaron.printers.queue_detail", { port }),
      })
    : [];
  return {
    found,
    looking: isFetching,
    usbFailed: data?.usbFailed ?? false,
    queuesFailed: data?.queuesFailed,
    lookAgain: () => void reload(KEY),
  };
}
