// The tax-invoice and waybill sheets: each freezes a draft built from the order and queues it.

import { useRef, useState } from "react";
import {
  buildDocumentLines,
  type DocumentOrder,
  type DraftLine,
  draftText,
  type InvoiceDraft,
  invoiceTransType,
  isTaxpayerNumber,
  needsDriver,
  TotalsMismatch,
  WAYBILL_TRANSPORTS,
  WAYBILL_TYPES,
  type WaybillDraft,
  withoutSpaces,
} from "@/domain/b2b/drafts";
import { readB2bSettings, venueToday } from "@/domain/b2b/settings";
import { type Catalog, useCatalog } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { useMoney } from "@/domain/money";
import { useOrderCustomer } from "@/domain/orders/customer";
import { useSession } from "@/domain/session";
import { t as translate, useLanguage, useT } from "@/i18n";
import { type CustomerFields, commands, type OrderView } from "@/native/bindings.gen";
import { loadCredential } from "@/services/revenue/credential";
import { announceLedgerChange, kickB2bDrain } from "@/services/revenue/drain";
import { CurrencyNotSupported, makeB2bService } from "@/services/revenue/service";
import { Badge, Banner, Button, CommandDialog, Field, Input, Select, toast } from "@/ui";
import { type Held, useB2bOffer } from "./offer";
import { waybillTypeName } from "./words";

function itemName(item: OrderView["items"][number], language: string): string {
  try {
    const names = item.nameI18n ? (JSON.parse(item.nameI18n) as Record<string, string>) : {};
    return names[language] || names.ka || item.name;
  } catch {
    return item.name;
  }
}

/** The order as the documents see it. */
function documentOrder(
  order: OrderView,
  customer: CustomerFields | undefined,
  language: string,
  catalog?: Catalog,
): DocumentOrder {
  return {
    items: order.items.map((item) => ({
      id: item.id,
      name: itemName(item, language),
      code: catalog?.find(item.brand, item.catalogItemId)?.item.itemCode || item.catalogItemId,
      measure: item.measure ?? undefined,
      qty: item.qtyMilli / 1000,
      lineTotal: item.lineTotalMinor,
      status: item.status,
      vatBp: item.vatBp,
    })),
    discounts: order.discounts.map(({ orderItemId, amountMinor }) => ({ orderItemId, amount: amountMinor })),
    charges: order.charges.map(({ label, kind, amountMinor, removed }) => ({
      label,
      kind,
      amount: amountMinor,
      removed,
    })),
    total: order.totalMinor,
    headlineVatBp: readB2bSettings().vatRateBp,
    buyerExempt: order.customerVatExempt || customer?.vatTreatment === "exempt",
    currency: order.currency ?? undefined,
    currencyDigits: order.currencyDigits ?? undefined,
  };
}

/** The lines of a document and their total, or why the order gives none. */
type Built = { lines: DraftLine[]; grossTotal: number } | { error: string };

/** Every document is stated in lari. */
const IN_LARI = { currency: "GEL", currencyDigits: 2 } as const;

function useLines(order: OrderView, customer: CustomerFields | undefined): Built {
  const t = useT("tessaron.b2b");
  const money = useMoney();
  const language = useLanguage();
  const catalog = useCatalog().data;
  const input = documentOrder(order, customer, language, catalog);
  const currency = input.currency?.trim().toUpperCase();
  if (currency !== "GEL" || input.currencyDigits !== 2)
    return { error: currency ? t("currency_not_gel", { currency }) : t("currency_not_recorded") };
  try {
    return buildDocumentLines(input);
  } catch (error) {
    if (error instanceof TotalsMismatch)
      return { error: t("totals_mismatch", { lines: money(error.lines), order: money(error.total) }) };
    if (error instanceof CurrencyNotSupported) return { error: t("currency_not_recorded") };
    throw error;
  }
}

/**
 * What both sheets start from: the order's customer as the registry holds it now, the lines built from the
 * order, what holds documents back on this device, and the buyer as the customer names it (its identity
 * number, and its legal name or else its name).
 */
function useSheetStart(order: OrderView) {
  const { held } = useB2bOffer();
  const customer = useOrderCustomer(order).customer?.fields;
  const built = useLines(order, customer);
  const buyer = {
    tin: withoutSpaces(customer?.idNumber ?? ""),
    name: customer?.legalName || customer?.displayName || "",
  };
  return { held, customer, built, buyer };
}

function HeldNotice({ held }: { held: Held }) {
  const t = useT("tessaron.b2b");
  if (!held) return null;
  return <Banner tone="warn">{t(held === "not-master" ? "held_not_master" : "held_not_configured")}</Banner>;
}

async function enqueue(
  kind: "invoice" | "waybill",
  order: OrderView,
  draft: InvoiceDraft | WaybillDraft,
  buyerVerified: boolean,
): Promise<boolean> {
  const answer = await commands.b2bEnqueue({
    kind,
    orderId: order.id,
    customerId: order.customerId,
    buyerTin: draft.buyerTin ?? null,
    buyerName: draft.buyerName ?? null,
    buyerVerified,
    businessDate: order.businessDate,
    draft: draftText(draft),
    grossTotal: draft.grossTotal,
    prevDocumentId: null,
    requestedBy: useSession.getState().staff?.id ?? "",
  });
  if (answer.status !== "ok") {
    const failure = answer.error;
    toast.error(
      typeof failure !== "string" && failure.kind === "internal"
        ? failure.message
        : translate("tessaron.b2b.enqueue_failed"),
    );
    return false;
  }
  announceLedgerChange();
  kickB2bDrain();
  toast.success(translate("tessaron.b2b.queued_toast"));
  return true;
}

function Lines({ built, dated }: { built: Built; dated?: string }) {
  const t = useT("tessaron.b2b");
  const money = useMoney();
  if ("error" in built) return <Banner tone="danger">{built.error}</Banner>;
  return (
    <div className="flex flex-col gap-1 rounded-xl border p-3 text-caption">
      {built.lines.map((line) => (
        <div key={`${line.code}:${line.name}:${line.amount}`} className="flex gap-3">
          <span className="min-w-0 flex-1 truncate">{line.name}</span>
          <span className="text-fg-muted tabular-nums">×{line.quantityMilli / 1000}</span>
          <span className="w-24 text-end tabular-nums">{money(line.amount)}</span>
        </div>
      ))}
      <div className="mt-1 flex gap-3 border-t pt-2 font-semibold text-body">
        <span className="flex-1">{t("total")}</span>
        <span className="tabular-nums">{money(built.grossTotal)}</span>
      </div>
      {dated && <p className="text-fg-muted">{dated}</p>}
    </div>
  );
}

export function InvoiceSheet({ order, onClose }: { order: OrderView; onClose(): void }) {
  const t = useT("tessaron.b2b");
  const dates = useDates();
  const { held, customer, built, buyer } = useSheetStart(order);
  const [typedTin, setTin] = useState<string>();
  const [typedName, setName] = useState<string>();
  const [verified, setVerified] = useState(false);
  const [vatPayer, setVatPayer] = useState<boolean>();
  const [lookingUp, setLookingUp] = useState(false);
  // Why the last look-up found no one, said under the number until it is typed over.
  const [lookupFault, setLookupFault] = useState<string>();
  const tin = typedTin ?? buyer.tin;
  const name = typedName ?? buyer.name;
  const validTin = isTaxpayerNumber(tin);
  // The number in the field now: an answer about another one, typed over while the service answered, is dropped.
  const shownTin = useRef(tin);
  shownTin.current = tin;

  async function lookUp() {
    const asked = tin;
    const service = makeB2bService(await loadCredential().catch(() => undefined), false);
    if (!service) return setLookupFault(t("held_not_configured"));
    setLookupFault(undefined);
    setLookingUp(true);
    const found = await service.lookupTin(asked);
    setLookingUp(false);
    if (shownTin.current !== asked) return;
    if (!found.ok) return setLookupFault(found.message);
    if (!found.value.name) {
      setVerified(false);
      return setLookupFault(t("unknown_tin", { tin: asked }));
    }
    setName(found.value.name);
    setVerified(true);
    setVatPayer(found.value.isVatPayer);
  }

  async function issue() {
    if ("error" in built) return false;
    const draft: InvoiceDraft = {
      kind: "invoice",
      ...IN_LARI,
      buyerTin: tin,
      buyerName: name.trim(),
      operationDate: order.businessDate,
      transType: invoiceTransType(order.orderType, readB2bSettings().deliveryTransType),
      ...built,
    };
    return enqueue("invoice", order, draft, verified);
  }

  return (
    <CommandDialog
      title={t("kind_invoice")}
      confirmLabel={t("issue_invoice")}
      ready={!lookingUp && held !== "not-master" && validTin && name.trim() !== "" && !("error" in built)}
      submit={issue}
      onClose={onClose}
    >
      <HeldNotice held={held} />
      <Field label={t("buyer_tin")} hint={t("buyer_tin_hint")} error={lookupFault}>
        <div className="flex gap-2">
          <Input
            className="flex-1"
            inputMode="numeric"
            value={tin}
            onChange={(event) => {
              setTin(withoutSpaces(event.target.value));
              setVerified(false);
              setVatPayer(undefined);
              setLookupFault(undefined);
            }}
          />
          <Button
            variant="outline"
            disabled={lookingUp || !validTin || held !== undefined}
            busy={lookingUp}
            onClick={lookUp}
          >
            {t("look_up")}
          </Button>
        </div>
      </Field>
      <Field label={t("buyer_name")} hint={verified ? undefined : t("buyer_name_hint")}>
        <Input
          value={name}
          onChange={(event) => {
            setName(event.target.value);
            setVerified(false);
          }}
        />
      </Field>
      <div className="flex flex-wrap gap-2">
        <Badge tone={verified ? "ok" : "neutral"}>{t(verified ? "verified" : "not_verified")}</Badge>
        {vatPayer !== undefined && <Badge tone="info">{t(vatPayer ? "vat_payer" : "not_vat_payer")}</Badge>}
        {customer?.vatTreatment === "exempt" && <Badge tone="warn">{t("vat_exempt")}</Badge>}
      </div>
      <Lines built={built} dated={t("dated", { date: dates.calendarDate(order.businessDate) })} />
    </CommandDialog>
  );
}

export function WaybillSheet({ order, onClose }: { order: OrderView; onClose(): void }) {
  const t = useT("tessaron.b2b");
  const language = useLanguage();
  const { held, customer, built, buyer } = useSheetStart(order);
  const defaults = readB2bSettings().waybillDefaults;
  const [typed, setTyped] = useState<
    Partial<Record<"tin" | "name" | "start" | "end" | "driverTin" | "driverName" | "car", string>>
  >({});
  const [waybillType, setType] = useState(defaults.waybillType);
  const [transId, setTransId] = useState(defaults.transId);
  const field = (key: keyof typeof typed, fallback = "") => typed[key] ?? fallback;
  const tin = field("tin", buyer.tin);
  const name = field("name", buyer.name);
  const start = field("start", defaults.startAddress);
  const end = field("end", customer?.address ?? "");
  const driver = needsDriver(transId);
  const ready =
    !("error" in built) &&
    start.trim() !== "" &&
    end.trim() !== "" &&
    (tin === "" || isTaxpayerNumber(tin)) &&
    (!driver ||
      (isTaxpayerNumber(field("driverTin")) &&
        field("driverName").trim() !== "" &&
        field("car").trim() !== ""));
  const present = (text: string) => (text.trim() === "" ? undefined : text.trim());

  async function issue() {
    if ("error" in built) return false;
    const draft: WaybillDraft = {
      kind: "waybill",
      ...IN_LARI,
      waybillType,
      buyerTin: present(tin),
      buyerName: present(name),
      startAddress: start.trim(),
      endAddress: end.trim(),
      transId,
      ...(driver && {
        driverTin: present(field("driverTin")),
        driverName: present(field("driverName")),
        carNumber: present(field("car")),
      }),
      beginDate: venueToday(),
      ...built,
    };
    return enqueue("waybill", order, draft, true);
  }

  const text = (key: keyof typeof typed, label: string, value: string, strip = false, hint?: string) => (
    <Field label={label} hint={hint}>
      <Input
        value={value}
        onChange={(event) =>
          setTyped({ ...typed, [key]: strip ? withoutSpaces(event.target.value) : event.target.value })
        }
      />
    </Field>
  );

  return (
    <CommandDialog
      title={t("kind_waybill")}
      confirmLabel={t("issue_waybill")}
      ready={held !== "not-master" && ready}
      submit={issue}
      onClose={onClose}
    >
      <HeldNotice held={held} />
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label={t("waybill_type")}>
          <Select
            value={waybillType}
            onChange={setType}
            options={WAYBILL_TYPES.map((value) => ({ value, label: waybillTypeName(value, language) }))}
          />
        </Field>
        <Field label={t("transport")}>
          <Select
            value={transId}
            onChange={setTransId}
            options={WAYBILL_TRANSPORTS.map((value) => ({ value, label: t(`trans_type_${value}`) }))}
          />
        </Field>
        {text("tin", t("buyer_tin"), tin, true, t("buyer_tin_waybill_hint"))}
        {text("name", t("buyer_name"), name)}
        {text("start", t("start_address"), start)}
        {text("end", t("end_address"), end)}
        {driver && text("driverTin", t("driver_tin"), field("driverTin"), true)}
        {driver && text("driverName", t("driver_name"), field("driverName"))}
        {driver && text("car", t("car_number"), field("car"))}
      </div>
      <Lines built={built} />
    </CommandDialog>
  );
}
