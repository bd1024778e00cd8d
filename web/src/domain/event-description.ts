// An event in a few words, for the event log and an order's history.

import {
  asChoice,
  asFields,
  asInteger,
  asRows,
  asText,
  asTexts,
  type Fields,
  parseJson,
} from "./json-readers";
import { textOr } from "./labels";

export interface EventDescription {
  label: string;
  detail?: string;
}

type Part = string | false | undefined;
type Amount = (minor: unknown) => string | undefined;
type Detail = (payload: Fields, amount: Amount) => Part[];

function texts(...keys: string[]): Detail {
  return (payload) => keys.map((key) => asText(payload[key]));
}

/** Settings whose first word is not the id of the settings page that holds them. */
const PAGE_OF_SETTING: Record<string, string> = {
  venue: "identity",
  openingHours: "hours",
  businessDate: "hours",
  lan: "devices",
  intake: "delivery",
  drawer: "printers",
  receipt: "documents",
  tables: "floor",
  zones: "floor",
  floorDecor: "floor",
  scan: "scanning",
  security: "lockscreen",
};

/** The settings pages that hold the changed settings, by the names the settings screen gives them. A setting of no
 * page is left to the event's payload. */
function pagesOfSettings(keys: unknown): string[] {
  const pages = asTexts(keys).map((key) => {
    const head = key.split(".")[0] ?? key;
    return textOr(`tessaron.settings_nav.${PAGE_OF_SETTING[head] ?? head}`, "");
  });
  return [...new Set(pages.filter(Boolean))];
}

const amountAndReason: Detail = ({ amountMinor, reason }, amount) => [amount(amountMinor), asText(reason)];

const DETAILS: Record<string, Detail> = {
  "item.added": ({ qty, name }) => [asText(name) && `${asInteger(qty) ?? 1}× ${name}`],
  "item.removed": texts("name", "reason"),
  "item.voided": texts("name", "reason"),
  "item.comped": amountAndReason,
  "item.qty_changed": ({ qty }) => [typeof qty === "number" && `×${qty}`],
  "item.note_changed": texts("note"),
  "discount.applied": amountAndReason,
  "discount.removed": amountAndReason,
  "ticket.fired": texts("station"),
  "ticket.bumped": texts("to"),
  "ticket.item_bumped": texts("to"),
  "tender.applied": ({ method, amountMinor }, amount) => [asText(method), amount(amountMinor)],
  "tender.tip_set": ({ previousMinor, amountMinor, reason }, amount) => {
    const [before, after] = [amount(previousMinor), amount(amountMinor)];
    return [before && after && `${before} → ${after}`, asText(reason)];
  },
  "tender.tip_added": amountAndReason,
  "tender.fiscalized": texts("fiscalReceiptRef"),
  "refund.applied": amountAndReason,
  "return.applied": ({ refunds, reason }, amount) => [
    amount(asRows(refunds).reduce((sum, refund) => sum + (asInteger(refund.amountMinor) ?? 0), 0)),
    asText(reason),
  ],
  "order.voided": texts("reason"),
  "order.reopened": texts("reason"),
  "order.written_off": amountAndReason,
  "order.age_verified": ({ minimumAge, method }) => [
    typeof minimumAge === "number" && `${minimumAge}+`,
    asText(method),
  ],
  "cash.moved": ({ kind, amountMinor, reason }, amount) => [
    kind !== "no_sale" && amount(amountMinor),
    asText(reason),
  ],
  "register.opened": ({ openingFloatMinor }, amount) => [amount(openingFloatMinor)],
  "register.closed": ({ countedMinor }, amount) => [amount(countedMinor)],
  "config.updated": ({ keys }) => [pagesOfSettings(keys).join(", ")],
  "catalog.updated": texts("brand"),
  "inventory.tracked": texts("name"),
  "inventory.received": texts("reference"),
  "purchasing.supplier_saved": texts("name"),
  "customer.created": ({ fields }) => [asText(asFields(fields).displayName)],
  "reservation.created": ({ fields }) => [asText(asFields(fields).partyName)],
  "device.renamed": texts("previousName", "name"),
  "device.paired": texts("name"),
  "device.revoked": texts("name"),
  "device.forgotten": texts("name"),
  "device.started": texts("appVersion"),
  "external_order.received": texts("platform", "displayCode"),
  "external_order.rejected": texts("reason"),
  "external_order.cancelled": texts("reason"),
};

/** The values of a payload's `kind` that have a label of their own. */
const LABELLED_KINDS: Record<string, string[]> = {
  "receipt.printed": ["copy"],
  "cash.moved": ["pay_in", "drop", "payout", "no_sale"],
};

/** The type itself stands for one that has no label. */
export function eventTypeLabel(eventType: string, kind?: string): string {
  const key = eventType.replaceAll(".", "_") + (kind ? `_${kind}` : "");
  return textOr(`tessaron.events.${key}`, eventType);
}

/** `payload` is JSON text as the log stores it; one that does not parse only loses its detail. */
export function describeEvent(
  { eventType, payload }: { eventType: string; payload: string },
  money: (minor: number) => string,
): EventDescription {
  const fields = asFields(parseJson(payload));
  const amount: Amount = (minor) => (typeof minor === "number" ? money(minor) : undefined);
  return {
    label: eventTypeLabel(eventType, asChoice(fields.kind, LABELLED_KINDS[eventType] ?? [])),
    detail: DETAILS[eventType]?.(fields, amount).filter(Boolean).join(" · ") || undefined,
  };
}
