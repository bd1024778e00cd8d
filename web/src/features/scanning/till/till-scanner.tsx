// What a scan does at the till: a label is booked, a ticket added, a product barcode looked up.

import { ScanLine } from "lucide-react";
import { useEffect, useEffectEvent, useRef, useState } from "react";
import { normaliseBarcodes, withoutWhiteSpace } from "@/domain/catalog/barcodes";
import { type Catalog, useCatalog } from "@/domain/catalog/published";
import { measureOf, unitSymbol } from "@/domain/measures";
import { moneyFormat } from "@/domain/money";
import { formatMoney } from "@/domain/money-format";
import { submitOnOrder } from "@/domain/orders/submit";
import { type TillControls, useTill } from "@/domain/orders/till";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type BarcodeHit, commands } from "@/native/bindings.gen";
import { toast } from "@/ui";
import type { Scan } from "../capture";
import { type LabelReading, readLabel } from "../codes/labels";
import { recognize } from "../codes/recognize";
import { type Rejection, type ScannedTicket, ticketMinimumAge, ticketTotal } from "../codes/ticket";
import { activeRecognizers } from "../settings";
import { openDialog } from "./dialogs";
import { amountOfLabel, productOfLabel } from "./labels";
import type { ScanningProps } from "./listening-till";
import { confirmTicket, TicketLines } from "./ticket-dialog";

/** One notice of each kind at a time: a burst of scans renews it instead of stacking more. */
const notice = (key: string, params?: Record<string, unknown>) =>
  toast.warning(t(`tessaron.scanning.${key}`, params), { id: `scan-${key}` });

const rejectionNotice = ({ code, params }: Rejection) => notice(`rejection.${code}`, params);

const isOpen = (till: TillControls) => till.order?.status === "open";

function catalogCodes(catalog: Catalog | undefined): ReadonlySet<string> {
  return new Set(
    catalog?.entries.flatMap(({ item }) => normaliseBarcodes(item.barcodes).map(({ code }) => code)),
  );
}

interface Lookup {
  code: string;
  orderId: string | undefined;
  /** Set when it is not to run after all; "busy" says so. */
  dropped?: "silently" | "busy";
}

export function ScanningTill({ till, settings, scans }: ScanningProps) {
  const catalog = useCatalog().data;
  const [progress, setProgress] = useState<number>();
  const latest = useRef({ till, catalog });
  latest.current = { till, catalog };
  const queue = useRef({ pending: [] as Lookup[], last: Promise.resolve() as Promise<unknown> });

  const orderId = till.order?.id;
  // biome-ignore lint/correctness/useExhaustiveDependencies: runs for each order that comes on screen
  useEffect(() => {
    // Another order on screen: what was scanned for the last one is not for this one.
    for (const lookup of queue.current.pending) lookup.dropped = "silently";
  }, [orderId]);

  const context = { currency: getSetting(venue.currency).toUpperCase(), sources: settings.sources };
  const recognizers = activeRecognizers(settings.recognizers);

  function bookLabel(label: LabelReading) {
    const { till: now, catalog: shown } = latest.current;
    // An order kept only in the offline buffer takes no label: like a ticket, it waits for an open order.
    if (useTill.getState().offline) return notice("no_order");
    const entry = shown && productOfLabel(shown.entries, label.itemCode);
    if (!entry) return notice("unknown");
    // A product counted by the piece is rung up as if it was tapped.
    if (!measureOf(entry.item)) return void now.add(entry);
    const amount = amountOfLabel(entry, label, settings.labelPriceWins);
    if ("unknown" in amount) return notice("unknown");
    if ("units" in amount) {
      const { label: labelUnit, product } = amount.units;
      return notice("label_units", { label: unitSymbol(labelUnit), product: unitSymbol(product) });
    }
    // Through the steps of a tap, so that availability, the open order and the age are checked too.
    void now.add(entry, { label: amount });
  }

  async function addTicket(ticket: ScannedTicket) {
    if (settings.confirmOnAdd && !(await confirmTicket(ticket))) return;
    const { till: now } = latest.current;
    const order = now.order;
    if (order?.status !== "open") return;
    const minimumAge = ticketMinimumAge(ticket);
    if (minimumAge > (order.ageVerifiedMin ?? 0)) {
      const what =
        ticket.lines.length === 1
          ? (ticket.lines[0]?.name ?? "")
          : t("tessaron.scanning.ticket_name", { count: ticket.lines.length });
      const cleared = await now.clearAge({ minimumAge, what, details: <TicketLines ticket={ticket} /> });
      if (!cleared) return;
    }
    const outcome = await submitOnOrder("order.add_external_items", {
      orderId: order.id,
      src: ticket.src,
      source: ticket.recognizer === "handoff" ? "external_qr" : "gs1",
      reference: ticket.ref,
      brand: now.brand,
      items: ticket.lines.map((line) => ({
        sku: line.sku,
        name: line.name,
        nameI18n: line.nameI18n && JSON.stringify(line.nameI18n),
        qty: line.qty,
        unitPriceMinor: line.unitPriceMinor,
        vatBp: line.vatBp,
        minimumAge: line.minimumAge,
        prepArea: line.prepArea,
        note:
          line.meta &&
          Object.entries(line.meta)
            .map(([key, value]) => `${key}: ${value}`)
            .join(", "),
      })),
    });
    if (!outcome) return;
    const count = ticket.lines.reduce((pieces, line) => pieces + line.qty, 0);
    const total = formatMoney(ticketTotal(ticket), moneyFormat());
    toast.success(t("tessaron.scanning.added", { count, total }));
  }

  function look(lookup: Lookup) {
    const run = async () => {
      const { pending } = queue.current;
      pending.splice(pending.indexOf(lookup), 1);
      if (lookup.dropped) return lookup.dropped === "busy" && notice("busy");
      if (openDialog()) return notice("busy");
      let found: BarcodeHit;
      try {
        found = await unwrap(commands.resolveCatalogBarcode(lookup.code));
      } catch {
        return notice("load_failed");
      }
      const { till: now, catalog: shown } = latest.current;
      if (lookup.dropped || now.order?.id !== lookup.orderId) return;
      if (openDialog()) return notice("busy");
      if (found.kind === "none") return notice("unknown");
      if (!isOpen(now)) return notice("no_order");
      if (found.kind === "ambiguous") return notice("ambiguous");
      const entry = shown?.find(found.value.brand, found.value.catalog_item_id);
      if (!entry) return notice("load_failed");
      await now.add(entry, {
        onQuestion() {
          // What was scanned before the question is not for the answer to it.
          for (const waiting of queue.current.pending) waiting.dropped ??= "busy";
        },
      });
    };
    queue.current.pending.push(lookup);
    queue.current.last = queue.current.last.then(run, run);
  }

  /** Answers whether the scan was used, which matters for a paste. */
  function dispatch(scan: Scan): boolean {
    const pasted = scan.diagnostic.transport === "paste";
    const dialog = openDialog();
    if (dialog) {
      if (!pasted && !dialog.acceptsScans) notice("busy");
      return false;
    }
    const recognition = recognize(scan.text, recognizers, context);
    const code = withoutWhiteSpace(scan.text);
    const inCatalog = catalogCodes(latest.current.catalog).has(code);
    if ((!pasted || recognition || inCatalog) && useTill.getState().paying) {
      useTill.setState({ paying: false });
      toast.info(t("tessaron.scanning.payment_closed"), { id: "scan-payment-closed" });
    }
    const { terminatedBy, transport } = scan.diagnostic;
    const incomplete = transport === "wedge" && terminatedBy === "idle" && settings.terminator !== "none";
    const label =
      pasted || incomplete
        ? undefined
        : readLabel(scan.text, settings.labelLayout, settings.labelWeightDecimals);
    if (label) {
      bookLabel(label);
      return true;
    }
    if (!recognition && !incomplete) {
      if (pasted && !inCatalog) return false;
      look({ code, orderId: latest.current.till.order?.id });
      return true;
    }
    if (!isOpen(latest.current.till)) {
      if (recognition) notice("no_order");
      return Boolean(recognition);
    }
    if (!recognition) {
      if (pasted) return false;
      notice(incomplete ? "ended_early" : "unknown");
      return true;
    }
    if ("rejection" in recognition) rejectionNotice(recognition.rejection);
    else void addTicket(recognition.ticket);
    return true;
  }

  const onScan = useEffectEvent(dispatch);
  useEffect(() => scans.read({ onScan: (scan) => onScan(scan), onProgress: setProgress }), [scans]);

  if (progress === undefined) return null;
  return (
    <div
      role="status"
      className="pointer-events-none absolute inset-x-0 bottom-4 z-10 mx-auto flex w-fit items-center gap-2 rounded-full border bg-surface-elevated px-4 py-2 font-semibold shadow-overlay"
    >
      <ScanLine className="size-5 text-status-info" />
      {t("tessaron.scanning.reading", { count: progress })}
    </div>
  );
}
