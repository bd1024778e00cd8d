// The documents of an order, of a customer and of the venue, with what a person may do to each.

import { FileText, Landmark, Truck } from "lucide-react";
import { type ReactNode, useCallback, useState } from "react";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { useSession } from "@/domain/session";
import { useStaffName } from "@/domain/staff";
import { t as translate, useT } from "@/i18n";
import { answerError } from "@/native/answer";
import { type Answer, type B2bDocumentRow, commands, type OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { loadCredential } from "@/services/revenue/credential";
import { announceLedgerChange, kickB2bDrain } from "@/services/revenue/drain";
import { makeB2bService, type ServiceResult } from "@/services/revenue/service";
import { Badge, Button, confirm } from "@/ui";
import { serviceFailureText } from "./failure";
import { isInLari, useB2bOffer, useLedgerReload } from "./offer";
import { InvoiceSheet, WaybillSheet } from "./sheets";
import { collapseFailures, historyText, isLive, kindWord, statusWord } from "./words";

const actor = () => useSession.getState().staff?.id ?? "";

/** A list read from the ledger: empty when the command fails, again whenever the ledger changes. */
export function useLedger<T>(key: readonly unknown[], read: () => Promise<Answer<T[]>>) {
  const query = useNative({
    key: ["b2b", ...key],
    read: async () => {
      const answer = await read();
      return answer.status === "ok" ? answer.data : [];
    },
  });
  const { refetch } = query;
  useLedgerReload(useCallback(() => refetch(), [refetch]));
  return query.data;
}

export function StatusBadge({ status }: { status: string }) {
  const { tone, text } = statusWord(status);
  return <Badge tone={tone}>{text}</Badge>;
}

export function documentTitle(row: B2bDocumentRow) {
  return `${kindWord(row.kind)}${row.rsgeNumber ? ` № ${row.rsgeNumber}` : ""}`;
}

/** An act on the ledger; answers why it failed, which the document's row says, or nothing. */
async function run(work: () => Promise<Answer<unknown>>): Promise<string | undefined> {
  const answer = await work();
  announceLedgerChange();
  kickB2bDrain();
  return answer.status === "ok"
    ? undefined
    : failureText(answerError(answer.error), translate("common.error"));
}

/** A call at the service first; answers why it failed, and the ledger is then left alone, or nothing. */
async function atService(
  call: (service: NonNullable<ReturnType<typeof makeB2bService>>) => Promise<ServiceResult<unknown>>,
): Promise<string | undefined> {
  const service = makeB2bService(await loadCredential().catch(() => undefined), true);
  if (!service) return translate("tessaron.b2b.held_not_configured");
  const answer = await call(service);
  return answer.ok ? undefined : (serviceFailureText(answer.message) ?? answer.message);
}

/** Asks before an act at the service or on the ledger: its question `{name}_confirm`, and the act's label. */
export async function confirmed(name: string, label: string, destructive = true): Promise<boolean> {
  return confirm({
    title: translate(`tessaron.b2b.${name}_confirm`),
    description: translate(`tessaron.b2b.${name}_confirm_desc`),
    confirmLabel: label,
    destructive,
  });
}

export type DocumentAct = "retry" | "withdraw" | "close" | "request_cancel";

function documentActs(row: B2bDocumentRow, place: "order" | "ledger"): DocumentAct[] {
  const acts: DocumentAct[] = [];
  if (row.status === "error") acts.push("retry");
  if (row.status === "queued" || (place === "ledger" && (row.status === "drafted" || row.status === "error")))
    acts.push("withdraw");
  if (row.kind === "waybill" && row.status === "sent") acts.push("close");
  if (place === "ledger" && ["activated", "sent", "closed", "confirmed"].includes(row.status))
    acts.push("request_cancel");
  return acts;
}

export function DocumentActions({ row, place }: { row: B2bDocumentRow; place: "order" | "ledger" }) {
  const t = useT("tessaron.b2b");
  const [busy, setBusy] = useState(false);
  const [refused, setRefused] = useState<string>();
  const waybill = row.kind === "waybill";
  const id = row.id;

  /** What the act came to, when it failed: said under its buttons, where it was asked for. */
  async function act(kind: DocumentAct): Promise<string | undefined> {
    if (kind === "retry") return run(() => commands.b2bRetry({ id, actor: actor() }));
    if (kind === "withdraw") {
      if (!(await confirmed("withdraw", t("withdraw")))) return;
      const ref = row.rsgeId;
      if (row.status === "drafted" && ref) {
        const refused = await atService((service) =>
          waybill ? service.deleteWaybill(ref) : service.deleteInvoice(ref),
        );
        if (refused) return refused;
      }
      return run(() => commands.b2bCancel({ id, actor: actor() }));
    }
    if (kind === "close") {
      if (!(await confirmed("close", t("close_waybill"), false))) return;
      const ref = row.rsgeId ?? "";
      const refused = await atService((service) => service.closeWaybill(ref));
      if (refused) return refused;
      return run(() => commands.b2bMarkClosed({ id, actor: actor() }));
    }
    if (!(await confirmed("cancel", t("request_cancel")))) return;
    const ref = row.rsgeId ?? "";
    const refused = await atService((service) =>
      waybill ? service.cancelWaybill(ref) : service.cancelInvoice(ref),
    );
    if (refused) return refused;
    return run(() => commands.b2bMarkCancelRequested({ id, actor: actor() }));
  }

  const label: Record<DocumentAct, string> = {
    retry: t("retry"),
    withdraw: t("withdraw"),
    close: t("close_waybill"),
    request_cancel: t("request_cancel"),
  };
  const acts = documentActs(row, place);
  if (acts.length === 0) return null;
  return (
    <>
      <div className="flex flex-wrap gap-2">
        {acts.map((kind) => (
          <Button
            key={kind}
            size="sm"
            variant={kind === "withdraw" || kind === "request_cancel" ? "outline" : "default"}
            disabled={busy}
            onClick={async () => {
              setBusy(true);
              setRefused(undefined);
              setRefused(await act(kind).finally(() => setBusy(false)));
            }}
          >
            {label[kind]}
          </Button>
        ))}
      </div>
      {refused && (
        <p role="alert" className="break-words text-caption text-status-danger-fg">
          {refused}
        </p>
      )}
    </>
  );
}

/** Why the document did not go, under it, where it says that something went wrong. */
export function FailureLine({ stored }: { stored: string | null }) {
  const text = stored && serviceFailureText(stored);
  return text ? <p className="break-words text-caption text-status-danger-fg">{text}</p> : null;
}

function DocumentLine({ row, children }: { row: B2bDocumentRow; children?: ReactNode }) {
  return (
    <div className="flex flex-col gap-1.5 py-3">
      <div className="flex flex-wrap items-center gap-2">
        {row.kind === "waybill" ? (
          <Truck className="size-4 text-fg-muted" />
        ) : (
          <FileText className="size-4 text-fg-muted" />
        )}
        <span className="font-semibold">{documentTitle(row)}</span>
        <StatusBadge status={row.status} />
      </div>
      {children}
      <FailureLine stored={row.lastError} />
    </div>
  );
}

/** The orders screen's "Revenue Service" tab. */
export function OrderDocumentsTab({ order }: { order: OrderView }) {
  const t = useT("tessaron.b2b");
  const dates = useDates();
  const staffName = useStaffName();
  const { held } = useB2bOffer();
  const rows = useLedger(["order", order.id], () => commands.b2bDocumentsForOrder(order.id));
  const history = useLedger(["history", order.id], () => commands.b2bHistoryForOrder(order.id));
  const [sheet, setSheet] = useState<"invoice" | "waybill">();
  const lari = isInLari(order);
  const liveInvoice = rows?.some((row) => row.kind === "invoice" && isLive(row.status));
  const liveWaybill = rows?.some((row) => row.kind === "waybill" && isLive(row.status));
  const voided = order.status === "voided";
  const closed = order.status === "closed";
  const dineIn = order.orderType === "dine_in";
  const currency = order.currency?.trim().toUpperCase();
  const kinds = new Map(rows?.map((row) => [row.id, row.kind]));

  const notes: string[] = [];
  if (held === "not-master") notes.push(t("held_not_master"));
  if (voided) notes.push(t("voided_note"));
  else if (lari) {
    if (!closed && !liveInvoice) notes.push(t("invoice_when_closed"));
    if (dineIn && !liveWaybill) notes.push(t("no_waybill_dine_in"));
  } else notes.push(currency ? t("currency_not_gel", { currency }) : t("currency_not_recorded"));

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap gap-2">
        {lari && closed && !liveInvoice && rows && (
          <Button size="sm" icon={FileText} onClick={() => setSheet("invoice")}>
            {t("kind_invoice")}
          </Button>
        )}
        {lari && !dineIn && !voided && !liveWaybill && rows && (
          <Button size="sm" variant="outline" icon={Truck} onClick={() => setSheet("waybill")}>
            {t("kind_waybill")}
          </Button>
        )}
      </div>
      {notes.map((note) => (
        <p key={note} className="text-caption text-fg-muted">
          {note}
        </p>
      ))}
      {rows?.length === 0 && <p className="text-fg-muted">{t("no_documents")}</p>}
      <div className="flex flex-col divide-y">
        {rows?.map((row) => (
          <DocumentLine key={row.id} row={row}>
            {row.buyerName && <p className="text-caption">{row.buyerName}</p>}
            <DocumentActions row={row} place="order" />
          </DocumentLine>
        ))}
      </div>
      {history && history.length > 0 && (
        <section className="flex flex-col gap-2 border-t pt-3">
          <h3 className="font-semibold">{t("history")}</h3>
          <ol className="flex flex-col gap-2">
            {collapseFailures(history).map((shown) => (
              <li key={shown.entry.id} className="flex flex-col">
                <span>{historyText(shown)}</span>
                <span className="text-caption text-fg-muted">
                  {kindWord(kinds.get(shown.entry.documentId) ?? "invoice")} ·{" "}
                  {dates.dateTime(shown.entry.at)} ·{" "}
                  {shown.entry.actor ? staffName(shown.entry.actor) : t("automatic")}
                </span>
              </li>
            ))}
          </ol>
        </section>
      )}
      {sheet === "invoice" && <InvoiceSheet order={order} onClose={() => setSheet(undefined)} />}
      {sheet === "waybill" && <WaybillSheet order={order} onClose={() => setSheet(undefined)} />}
    </div>
  );
}

/**
 * The country's authority beside the documents tab's label. No emblem of its own ships: a public building
 * stands in, and the authority's name is its text, on hover and for a screen reader. The name itself does not
 * fit a row of tabs.
 */
export function AuthorityMark() {
  const t = useT();
  const { mark } = useB2bOffer();
  if (!mark) return null;
  const name = t(mark);
  return (
    // Drawn small and close to the label, so that the detail's three tabs still fit its width. The name for screen
    // readers is placed in the mark itself: placed against the page, it lay past a phone's edge in a scrolled tab
    // strip and widened the page.
    <span title={name} className="relative -ms-1.5 inline-flex text-fg-muted">
      <Landmark aria-hidden className="size-3.5" />
      <span className="sr-only">{name}</span>
    </span>
  );
}

/** The till's waybill chip: the order's live waybill, or a way to raise one. */
export function WaybillChip({ order }: { order: OrderView }) {
  const t = useT("tessaron.b2b");
  const { offers } = useB2bOffer();
  const rows = useLedger(["order", order.id], () => commands.b2bDocumentsForOrder(order.id));
  const [open, setOpen] = useState(false);
  if (!offers || order.orderType === "dine_in") return null;
  const live = rows?.find((row) => row.kind === "waybill" && isLive(row.status));
  if (live)
    return (
      <span className="inline-flex items-center gap-1.5 text-caption">
        <Truck className="size-4 text-fg-muted" />
        {documentTitle(live)}
        <StatusBadge status={live.status} />
      </span>
    );
  if (!isInLari(order) || order.status === "voided") return null;
  return (
    <>
      <Button size="sm" variant="outline" icon={Truck} onClick={() => setOpen(true)}>
        {t("kind_waybill")}
      </Button>
      {open && <WaybillSheet order={order} onClose={() => setOpen(false)} />}
    </>
  );
}

/** "Tax invoice" beside a receipt's print buttons. */
export function ReceiptInvoiceButton({ order, gift }: { order: OrderView; gift: boolean }) {
  const t = useT("tessaron.b2b");
  const { offers } = useB2bOffer();
  const [open, setOpen] = useState(false);
  if (!offers || gift || order.status !== "closed" || !isInLari(order)) return null;
  return (
    <>
      <Button variant="outline" icon={Landmark} onClick={() => setOpen(true)}>
        {t("kind_invoice")}
      </Button>
      {open && <InvoiceSheet order={order} onClose={() => setOpen(false)} />}
    </>
  );
}

/** "Tax documents" on a customer's detail: the newest twenty. */
export function CustomerDocuments({ customerId }: { customerId: string }) {
  const t = useT("tessaron.b2b");
  const dates = useDates();
  const { offers } = useB2bOffer();
  const rows = useLedger(["customer", customerId], () =>
    offers
      ? commands.b2bDocumentsForCustomer({ customerId, limit: 20 })
      : Promise.resolve({ status: "ok", data: [] }),
  );
  if (!offers || !rows || rows.length === 0) return null;
  return (
    <section aria-label={t("customer_documents")} className="flex flex-col gap-1">
      <h3 className="font-semibold">{t("customer_documents")}</h3>
      <ul className="flex flex-col divide-y">
        {rows.map((row) => (
          <li key={row.id} className="flex flex-wrap items-center gap-2 py-2">
            <span className="flex-1">{documentTitle(row)}</span>
            <span className="text-caption text-fg-muted">{dates.calendarDate(row.businessDate)}</span>
            <StatusBadge status={row.status} />
          </li>
        ))}
      </ul>
    </section>
  );
}
