// The selected purchase order: its lines and what is still awaited, its acts, and the deliveries against it.

import { FileText, Mail, PackageCheck, XCircle } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useFilled } from "@/domain/offers";
import { useCan } from "@/domain/session";
import { slots } from "@/domain/slots";
import { submitWithApproval } from "@/domain/submit";
import { t as translate, useT } from "@/i18n";
import type { PurchaseOrder, PurchaseStatus, PurchasingView, StockUnitView } from "@/native/bindings.gen";
import { DocumentDialog, documentSheet } from "@/parts/document-dialog";
import { EmailLines } from "@/parts/email/email-lines";
import { useEmailOffered } from "@/parts/email/offered";
import { Slot } from "@/parts/slot";
import {
  Badge,
  Button,
  Card,
  confirm,
  Detail,
  Details,
  Field,
  Modal,
  Section,
  TextArea,
  toast,
  typed,
  useIsNarrow,
  type useSingleFlight,
} from "@/ui";
import { outstandingOf, quotedTotal } from "./amounts";
import { purchaseOrderDocument, purchaseOrderPdf } from "./document";
import { StatusBadge } from "./lists";
import { ReceivingDialog } from "./receiving-dialog";

type Open = "receive" | "close" | "document" | "email";

/** The page's one act at a time, shared by its columns. */
export type Flight = ReturnType<typeof useSingleFlight>;

function safeTotal(order: PurchaseOrder): number | undefined | "error" {
  try {
    return quotedTotal(order.lines);
  } catch {
    return "error";
  }
}

export function OrderPanel({
  book,
  order,
  units,
  onEdit,
  flight,
}: {
  book: PurchasingView;
  order: PurchaseOrder;
  units: StockUnitView[];
  onEdit(): void;
  flight: Flight;
}) {
  const t = useT("tessaron.purchasing");
  const dates = useDates();
  const money = useMoney();
  const mayWrite = useCan("purchasing.write");
  const mayReceive = useCan("inventory.write");
  const seesPrices = useCan("catalog.cost");
  const emailOffered = useEmailOffered("purchase_order");
  const emailable = useFilled(slots.purchaseOrderEmail) && emailOffered;
  const [open, setOpen] = useState<Open>();
  const { run, running } = flight;
  const narrow = useIsNarrow();
  const shown = useRef<HTMLElement>(null);
  // On a phone the order is drawn under the lists: bring it into sight when it is chosen.
  // biome-ignore lint/correctness/useExhaustiveDependencies: only when the panel first appears
  useEffect(() => {
    if (narrow) shown.current?.scrollIntoView({ block: "start" });
  }, []);
  const busy = running !== undefined;
  const ended = order.status === "closed" || order.status === "cancelled";
  const awaited = order.lines.map((line) => ({ line, outstandingMilli: outstandingOf(book, order, line) }));
  const receipts = book.receipts.filter(({ receipt }) => receipt.purchaseOrderId === order.id);
  const total = seesPrices ? safeTotal(order) : undefined;

  const transition = (status: PurchaseStatus, reason: string | null = null) =>
    submitWithApproval("purchasing.order_transition", {
      id: order.id,
      expectedRevision: order.revision,
      status,
      reason,
    });

  async function cancel() {
    const question = { title: t("cancel_question"), confirmLabel: t("cancel_order"), destructive: true };
    if (await confirm(question)) await transition("cancelled");
  }

  async function reverse(receiveId: string) {
    const question = {
      title: translate("tessaron.inventory.reverse_delivery_question"),
      description: translate("tessaron.inventory.reverse_delivery_hint"),
      confirmLabel: t("reverse"),
      destructive: true,
    };
    if (await confirm(question)) await submitWithApproval("inventory.unreceive", { receiveId });
  }

  const nameOfLine = (id: string) => order.lines.find((line) => line.id === id);

  return (
    <section ref={shown} aria-label={t("purchase_order")} className="flex min-w-0 flex-col gap-5">
      <Card>
        <div className="flex flex-wrap items-start gap-3">
          <div className="min-w-0 flex-1">
            <h2 className="truncate font-bold text-title">{order.reference || order.id}</h2>
            <p className="text-fg-muted">{typed(order.supplier.name)}</p>
          </div>
          <StatusBadge status={order.status} />
        </div>
        <Details>
          {awaited.map(({ line, outstandingMilli }) => (
            <Detail key={line.id} label={line.name}>
              {t(ended ? "undelivered_of" : "outstanding_of", {
                left: quantityText(outstandingMilli, line.measure),
                ordered: quantityText(line.qtyMilli, line.measure),
              })}
            </Detail>
          ))}
          {seesPrices && (
            <Detail label={t("total")} total>
              {total === "error"
                ? translate("common.error")
                : total === undefined
                  ? t("unknown")
                  : money(total, order)}
            </Detail>
          )}
        </Details>
        {order.note && <p className="whitespace-pre-line">{order.note}</p>}
        {order.closureNote && (
          <p>
            <span className="text-fg-muted">{t("close_reason")}: </span>
            {order.closureNote}
          </p>
        )}
        {(order.status === "draft" || order.status === "issued") && (
          <p className="text-caption text-fg-muted">{t("issue_hint")}</p>
        )}
        <div className="flex flex-wrap gap-2">
          {order.status === "draft" && mayWrite && (
            <>
              <Button variant="outline" disabled={busy} onClick={onEdit}>
                {t("edit")}
              </Button>
              <Button
                disabled={busy}
                busy={running === "issue"}
                onClick={() => run("issue", () => transition("issued"))}
              >
                {t("issue")}
              </Button>
              <Button
                variant="outline"
                icon={XCircle}
                disabled={busy}
                busy={running === "cancel"}
                onClick={() => run("cancel", cancel)}
              >
                {t("cancel_order")}
              </Button>
            </>
          )}
          {order.status === "issued" &&
            mayReceive &&
            awaited.some(({ outstandingMilli }) => outstandingMilli > 0) && (
              <Button icon={PackageCheck} disabled={busy} onClick={() => setOpen("receive")}>
                {t("receive")}
              </Button>
            )}
          <Button variant="outline" icon={FileText} disabled={busy} onClick={() => setOpen("document")}>
            {t("document")}
          </Button>
          {order.status === "issued" && !order.ownerScope && mayWrite && emailable && (
            <Button variant="outline" icon={Mail} disabled={busy} onClick={() => setOpen("email")}>
              {t("email")}
            </Button>
          )}
          {order.status === "issued" && mayWrite && (
            <Button variant="outline" disabled={busy} onClick={() => setOpen("close")}>
              {t("close_order")}
            </Button>
          )}
        </div>
        {emailOffered && (
          <EmailLines
            orderId={order.id}
            onSendElsewhere={emailable && mayWrite ? () => setOpen("email") : undefined}
          />
        )}
      </Card>

      <Section title={t("deliveries")}>
        {receipts.length === 0 ? (
          <p className="text-fg-muted">{t("no_deliveries")}</p>
        ) : (
          <Card className="gap-0 p-0">
            <ul aria-label={t("deliveries")} className="divide-y">
              {receipts.map(({ receipt, businessDate, reversed }) => (
                <li key={receipt.receiveId} className="flex flex-wrap items-center gap-3 px-4 py-3">
                  <div className="min-w-0 flex-1">
                    <p className="font-semibold">
                      {dates.calendarDate(businessDate)} · {receipt.reference || receipt.receiveId}
                    </p>
                    <p className="text-caption text-fg-muted">
                      {receipt.lines
                        .map(({ purchaseLineId, delivery }) => {
                          const line = nameOfLine(purchaseLineId);
                          return `${line?.name ?? purchaseLineId}: ${quantityText(delivery.qtyMilli, line?.measure)}`;
                        })
                        .join(", ")}
                    </p>
                  </div>
                  {reversed ? (
                    <Badge>{t("reversed")}</Badge>
                  ) : (
                    mayReceive && (
                      <Button
                        variant="outline"
                        size="sm"
                        disabled={busy}
                        busy={running === receipt.receiveId}
                        onClick={() => run(receipt.receiveId, () => reverse(receipt.receiveId))}
                      >
                        {t("reverse")}
                      </Button>
                    )
                  )}
                </li>
              ))}
            </ul>
          </Card>
        )}
      </Section>

      {open === "receive" && (
        <ReceivingDialog
          book={book}
          order={order}
          units={units}
          onReceived={() => {}}
          onClose={() => setOpen(undefined)}
        />
      )}
      {open === "close" && (
        <CloseDialog
          onClose={() => setOpen(undefined)}
          onConfirm={(reason) => transition("closed", reason)}
        />
      )}
      {open === "email" && (
        <Slot
          of={slots.purchaseOrderEmail}
          order={order}
          page={purchaseOrderDocument(order, { prices: seesPrices, sheet: documentSheet() }, t)}
          renderPdf={async () =>
            (await purchaseOrderPdf(order, { prices: seesPrices, sheet: documentSheet() }, t)).pdf
          }
          onClose={() => setOpen(undefined)}
        />
      )}
      {open === "document" && (
        <DocumentDialog
          title={t("purchase_order")}
          make={() => purchaseOrderPdf(order, { prices: seesPrices, sheet: documentSheet() }, t)}
          onClose={() => setOpen(undefined)}
        />
      )}
    </section>
  );
}

function CloseDialog({
  onConfirm,
  onClose,
}: {
  onConfirm(reason: string): Promise<unknown>;
  onClose(): void;
}) {
  const t = useT("tessaron.purchasing");
  const [reason, setReason] = useState("");

  async function confirmClose() {
    try {
      if (await onConfirm(reason)) onClose();
    } catch (error) {
      toast.error(failureText(error));
    }
  }

  return (
    <Modal
      size="sm"
      title={t("close_order")}
      onClose={onClose}
      act={{ label: t("close_order"), ready: reason.trim() !== "", run: confirmClose }}
    >
      <Field label={t("close_reason")}>
        <TextArea autoFocus limit={4000} value={reason} onValueChange={setReason} />
      </Field>
    </Modal>
  );
}
