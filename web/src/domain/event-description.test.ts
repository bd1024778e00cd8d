import { expect, test } from "vitest";
import type events from "@/i18n/locales/en/events.json";
import type { EventType } from "@/native/events";
import { describeEvent } from "./event-description";

type Key<Type extends string> = Type extends `${infer Head}.${infer Rest}` ? `${Head}_${Key<Rest>}` : Type;
type Unlabelled = Exclude<Key<EventType>, keyof typeof events.tessaron.events>;
// Does not compile while the log can hold a type that has no label, and names the type.
const _everyTypeIsLabelled: [Unlabelled] extends [never] ? true : Unlabelled = true;

test.each([
  ["item.added", '{"name":"Gin"}', "Added", "1× Gin"],
  ["item.voided", '{"name":"","reason":"spilt"}', "Item voided", "spilt"],
  ["tender.tip_set", '{"previousMinor":0,"amountMinor":50,"reason":"x"}', "Tip changed", "$0 → $50 · x"],
  ["tender.tip_set", '{"amountMinor":50}', "Tip changed", undefined],
  ["return.applied", '{"refunds":[{"amountMinor":5},{"amountMinor":7}]}', "Returned", "$12"],
  ["cash.moved", '{"kind":"no_sale","amountMinor":0,"reason":"change"}', "Drawer opened, no sale", "change"],
  ["cash.moved", '{"kind":"loan","amountMinor":9}', "Cash movement", "$9"],
  ["receipt.printed", '{"kind":"copy"}', "Copy printed", undefined],
  // By the pages that hold them, not by their keys; one of no page is left to the payload.
  ["config.updated", '{"keys":["venue.name","venue.tz",1,"email.x"]}', "Settings changed", "Identity, Email"],
  ["config.updated", '{"keys":["openingHours","lan.on","x.y"]}', "Settings changed", "Hours, Devices"],
  ["config.updated", '{"keys":["x.y"]}', "Settings changed", undefined],
  // What was tracked, saved, added or booked, where the log said only that something was.
  ["inventory.tracked", '{"stockUnitId":"u1","name":"Cola"}', "Stock tracked", "Cola"],
  ["purchasing.supplier_saved", '{"id":"s1","name":"Mercado Central"}', "Supplier saved", "Mercado Central"],
  ["customer.created", '{"fields":{"kind":"individual","displayName":"Ana"}}', "Customer added", "Ana"],
  ["reservation.created", '{"fields":{"partyName":"Silva"}}', "Booking made", "Silva"],
  ["reservation.created", '{"fields":"none"}', "Booking made", undefined],
  ["tender.applied", "not JSON", "Payment", undefined],
  ["oven.lit", "{}", "oven.lit", undefined],
  ["kiosk.paused", "{}", "Kiosk paused", undefined],
])("%s %s", (eventType, payload, label, detail) => {
  expect(describeEvent({ eventType, payload }, (minor) => `$${minor}`)).toEqual({ label, detail });
});
