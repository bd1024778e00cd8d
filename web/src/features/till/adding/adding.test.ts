import { describe, expect, it } from "vitest";
import { indexCatalog } from "@/domain/catalog/published";
import { plainQuantity, priceOfAmount } from "@/domain/measures";
import { appendToNote, noteBlocks } from "@/domain/orders/note-blocks";
import type { OrderItemView, OrderView } from "@/native/bindings.gen";
import { ageOn } from "./age";
import { twinLine } from "./lines";
import { packagingSteps } from "./packaging";

const section = {
  id: "all",
  title: {},
  items: [
    { id: "soup", name: {}, priceMinor: 500, packagingItems: [{ itemId: "cup", qty: 2 }] },
    { id: "cup", name: {}, priceMinor: 10, packagingClass: "cup" as const },
    { id: "crate", name: {}, priceMinor: 300, packagingClass: "deposit" as const },
  ],
};
const catalog = indexCatalog([{ brand: "house", sections: [section] }]);

const line = (catalogItemId: string, more: Partial<OrderItemView> = {}) => ({
  id: catalogItemId,
  orderId: "order",
  brand: "house",
  catalogItemId,
  qty: 1,
  status: catalogItemId === "soup" ? "pending" : "no_kitchen",
  toGo: false,
  modifiers: [],
  ...more,
});
const order = (items: object[], more = {}) =>
  ({ id: "order", orderType: "dine_in", discounts: [], items, ...more }) as unknown as OrderView;

describe("one more of an item", () => {
  const option = (modifierId: string) => ({
    id: "",
    groupId: "extras",
    modifierId,
    name: "",
    priceDeltaMinor: 0,
    kind: "add" as const,
  });
  const [bread, cream] = [option("bread"), option("cream")];

  it.each([
    [
      "the same options in another order",
      order([line("soup", { modifiers: [bread, cream] })]),
      { modifiers: [cream, bread] },
      true,
    ],
    [
      "a take-away line, which is always to go",
      order([line("soup", { toGo: true })], { orderType: "take_away" }),
      {},
      true,
    ],
    ["other options", order([line("soup", { modifiers: [bread] })]), {}, false],
    ["another note", order([line("soup")]), { note: "Rush" }, false],
    ["a line to go", order([line("soup", { toGo: true })]), {}, false],
    ["a line that was sent", order([line("soup", { status: "fired" })]), {}, false],
    ["a discounted line", order([line("soup")], { discounts: [{ orderItemId: "soup" }] }), {}, false],
  ])("and %s", (_, held, draft, merges) => {
    const soup = catalog.find("house", "soup");
    expect(soup && twinLine(held, soup, draft) !== undefined).toBe(merges);
  });
});

it.each([
  ["is added", [line("soup", { qty: 3 })], [["cup", 6]]],
  ["is left when it is right", [line("soup"), line("cup", { qty: 2 })], []],
  ["goes with the last dish that needs it", [line("soup", { status: "voided" }), line("cup")], [["cup", 0]]],
  ["that no dish carries stays", [line("crate")], []],
  ["that was comped is not charged again", [line("soup"), line("cup", { status: "comped" })], []],
])("packaging %s", (_, lines, expected) => {
  expect(packagingSteps(order(lines), catalog).map(({ entry, qty }) => [entry.item.id, qty])).toEqual(
    expected,
  );
});

it("writes a note block once, and reads the venue's own with suspicion", () => {
  expect(["", "no salt", "no salt, VEGAN"].map((note) => appendToNote(note, "Vegan"))).toEqual([
    "Vegan",
    "no salt, Vegan",
    "no salt, VEGAN",
  ]);
  const stored = [{ key: "rush" }, { key: "unknown" }, { text: ` ${"x".repeat(40)}` }, "text"];
  expect(noteBlocks.parse(JSON.stringify(stored))).toEqual([{ key: "rush" }, { text: "x".repeat(32) }]);
});

it("prices and writes measured amounts", () => {
  expect([priceOfAmount(2999, 333), priceOfAmount(450, 333_000, 100)]).toEqual([999, 1499]);
  expect([0, 350, 10_000, 100_050].map(plainQuantity)).toEqual(["0", "0.35", "10", "100.05"]);
});

it("counts a birthday from its day", () => {
  expect(["2026-03-14", "2026-03-15"].map((today) => ageOn(today, "2008-03-15"))).toEqual([17, 18]);
});
