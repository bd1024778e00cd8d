// What can be done to one line. Each asks what it has to, and submits.

import type { CatalogItem } from "@/domain/catalog/types";
import { submitOnOrder } from "@/domain/orders/submit";
import { t } from "@/i18n";
import type { ItemModifier, OrderItemView } from "@/native/bindings.gen";
import { firstEventOf } from "@/native/events";
import { askReason } from "@/parts/orders/reason";
import { ask, Button, Modal } from "@/ui";
import { askAmount } from "../adding/amount-prompt";
import type { LineOptions } from "../adding/lines";
import { askNote } from "../adding/note";
import { askOptions } from "../adding/options-dialog";
import type { Sale } from "../use-sale";

type Scope = "all" | "one";

async function askScope({ qty: count }: OrderItemView, name: string): Promise<Scope | undefined> {
  if (count <= 1) return "all";
  return ask<Scope>((answer) => (
    <Modal size="sm" title={name} description={t("tessaron.order.scope_question")} onClose={() => answer()}>
      <Button variant="outline" size="xl" onClick={() => answer("all")}>
        {t("tessaron.order.scope_all", { count })}
      </Button>
      <Button variant="outline" size="xl" onClick={() => answer("one")}>
        {t("tessaron.order.scope_single", { count })}
      </Button>
    </Modal>
  ));
}

function sentModifiers(line: OrderItemView): ItemModifier[] {
  return line.modifiers.map(({ id: _, ...modifier }) => modifier);
}

function setOptions(orderItemId: string, { modifiers, note, toGo }: LineOptions) {
  return submitOnOrder("item.set_modifiers", { orderItemId, modifiers, note: note || undefined, toGo });
}

export async function editOptions(sale: Sale, line: OrderItemView, name: string, item: CatalogItem) {
  const scope = await askScope(line, name);
  const options = scope && (await askOptions({ sale, item, name, priceMinor: line.unitPriceMinor, line }));
  if (!options) return;
  if (scope === "all") return setOptions(line.id, options);

  const { modifiers, note, toGo } = options;
  const outcome = await submitOnOrder("item.split", {
    orderItemId: line.id,
    qty: 1,
    modifiers,
    note: note || undefined,
  });
  // A piece that is split off is packed like the rest until it is told otherwise.
  const piece = outcome && firstEventOf(outcome.events, "item.added")?.payload;
  if (piece && piece.toGo !== toGo) await setOptions(piece.orderItemId, options);
}

export async function editNote(line: OrderItemView, name: string) {
  const scope = await askScope(line, name);
  const note = scope && (await askNote(name, line.note));
  if (note === undefined) return;
  if (scope === "all") return submitOnOrder("item.note", { orderItemId: line.id, note });
  return submitOnOrder("item.split", { orderItemId: line.id, qty: 1, note: note || undefined });
}

export function toggleToGo(line: OrderItemView) {
  return setOptions(line.id, { modifiers: sentModifiers(line), note: line.note ?? "", toGo: !line.toGo });
}

export async function editAmount(line: OrderItemView, name: string) {
  const qtyMilli = await askAmount({
    name,
    unit: line.measure ?? "kg",
    priceMinor: line.unitPriceMinor,
    basis: line.priceBasis,
    currentMilli: line.qtyMilli,
  });
  if (qtyMilli) await submitOnOrder("item.set_qty", { orderItemId: line.id, qty: 1, qtyMilli });
}

export function removeLine(line: OrderItemView) {
  return submitOnOrder("item.remove", { orderItemId: line.id });
}

export async function voidLine(line: OrderItemView, name: string) {
  const title = t("tessaron.order.void_named", { item: name });
  const answer = await askReason({
    act: "void",
    title,
    confirmLabel: t("tessaron.order.void"),
    askMade: line.movesStock,
  });
  if (answer) await submitOnOrder("item.void", { orderItemId: line.id, ...answer }, title);
}

export async function compLine(line: OrderItemView, name: string) {
  const title = t("tessaron.order.comp_named", { item: name });
  const answer = await askReason({
    act: "comp",
    title,
    description: t("tessaron.order.comp_hint"),
    confirmLabel: t("tessaron.order.comp"),
  });
  if (answer) await submitOnOrder("item.comp", { orderItemId: line.id, reason: answer.reason }, title);
}
