import { describe, expect, it } from "vitest";
import type { CatalogBrand, CatalogItem, CatalogSection } from "@/domain/catalog/types";
import type { KioskConfig } from "@/native/bindings.gen";
import {
  addToBasket,
  type BasketLine,
  firstSelection,
  packagingLines,
  setLineQty,
  tapOption,
  unitPrice,
} from "./basket";
import { buildMenu, itemsOf } from "./menu";
import { findSuggestion, placesOf } from "./suggestions";

const item = (id: string, more: Partial<CatalogItem> = {}): CatalogItem => ({
  id,
  name: { en: id },
  priceMinor: 100,
  ...more,
});
const section = (id: string, items: CatalogItem[], sections: CatalogSection[] = []): CatalogSection => ({
  id,
  title: { en: id },
  items,
  sections,
});

const BRANDS: CatalogBrand[] = [
  {
    brand: "house",
    sections: [
      section("coffee", [
        item("latte", { packagingItems: [{ itemId: "cup", qty: 1 }] }),
        item("cup", { packagingClass: "cup", priceMinor: 20 }),
      ]),
      section("bar", [item("wine", { minimumAge: 18 }), item("beans", { soldBy: "kg" })]),
      section(
        "food",
        [item("toast", { active: false }), item("soup")],
        [section("sides", [item("fries")], [section("sauces", [item("ketchup")])])],
      ),
      section("empty", [item("gone", { active: false })]),
    ],
  },
];

const RULES = {
  hidden: { categories: [], items: [] },
  featured: [],
  collections: [],
  collectionsOnly: false,
} satisfies Pick<KioskConfig, "hidden" | "featured" | "collections" | "collectionsOnly">;

const keysOf = (menu: ReturnType<typeof buildMenu>) =>
  Object.fromEntries(menu.entries.map((entry) => [entry.key, itemsOf(entry).map(({ item }) => item.id)]));

describe("what a kiosk shows of the catalog", () => {
  it("leaves out packaging and what is off sale, withholds what needs an age or a scale, and drops empty categories", () => {
    const menu = buildMenu(BRANDS, RULES);
    expect(keysOf(menu)).toEqual({
      "house/coffee": ["latte"],
      "house/bar": [],
      "house/food": ["soup", "fries", "ketchup"],
    });
    expect(menu.entries.find(({ key }) => key === "house/bar")?.withheld).toBe(2);
    expect(
      menu.entries.find(({ key }) => key === "house/food")?.groups.map(({ title }) => title?.en),
    ).toEqual([undefined, "sides", "sauces"]);
  });

  it("hides a category with everything under it, at any depth, and a collection of hidden items with it", () => {
    const menu = buildMenu(BRANDS, {
      ...RULES,
      hidden: { categories: ["house/sides"], items: ["house/soup"] },
      collections: [
        { id: "sauces", title: { en: "Sauces" }, items: ["house/ketchup"] },
        { id: "hot", title: { en: "Hot" }, items: ["house/latte", "house/wine"] },
      ],
      featured: ["house/fries", "house/latte"],
    });
    expect(keysOf(menu)).toEqual({ "collection:hot": ["latte"], "house/coffee": ["latte"], "house/bar": [] });
    expect(menu.featured.map(({ item }) => item.id)).toEqual(["latte"]);
    expect(menu.collectionsOf.get("house/latte")).toEqual(["collection:hot"]);
  });

  it("shows only the collections when the venue says so", () => {
    const collections = [{ id: "hot", title: { en: "Hot" }, items: ["house/latte"] }];
    const menu = buildMenu(BRANDS, { ...RULES, collections, collectionsOnly: true });
    expect(menu.entries.map(({ key }) => key)).toEqual(["collection:hot"]);
  });
});

const size = {
  slug: "size",
  label: { en: "Size" },
  type: "choose-one" as const,
  required: true,
  options: [
    { slug: "small", label: { en: "Small" } },
    { slug: "large", label: { en: "Large" }, priceDeltaMinor: 60 },
  ],
};
const comes = {
  slug: "with",
  label: { en: "Comes with" },
  type: "choose-any" as const,
  defaults: ["onion", "gone"],
  options: [
    { slug: "onion", label: { en: "Onion" }, priceDeltaMinor: 0 },
    { slug: "bacon", label: { en: "Bacon" }, priceDeltaMinor: 150 },
  ],
};
const burger = item("burger", { priceMinor: 1000, modifications: [size, comes] });

describe("the basket", () => {
  it("starts a sheet on the defaults that exist and a required choice's first option, and prices what changed", () => {
    const first = firstSelection(burger);
    expect(first).toEqual({ size: ["small"], with: ["onion"] });
    expect(unitPrice(burger, first)).toBe(1000);
    const changed = tapOption(tapOption(tapOption(first, size, "large"), comes, "onion"), comes, "bacon");
    expect(changed).toEqual({ size: ["large"], with: ["bacon"] });
    expect(unitPrice(burger, changed)).toBe(1210);
  });

  it("adds the same choice to one line, up to 99, and a different one to a line of its own", () => {
    const keys = ["a", "b", "c"];
    const next = () => keys.shift() ?? "x";
    const line = {
      brand: "house",
      itemId: "burger",
      selection: { with: ["onion"], size: ["small"] },
      qty: 98,
    };
    let basket = addToBasket([], line, next);
    basket = addToBasket(
      basket,
      { ...line, selection: { size: ["small"], with: ["onion"], none: [] }, qty: 5 },
      next,
    );
    expect(basket).toEqual([{ ...line, key: "a", qty: 99 }]);
    basket = addToBasket(basket, { ...line, selection: { size: ["large"] }, qty: 1 }, next);
    expect(basket.map(({ key, qty }) => [key, qty])).toEqual([
      ["a", 99],
      ["b", 1],
    ]);
    expect(setLineQty(basket, "a", 0).map(({ key }) => key)).toEqual(["b"]);
    expect(setLineQty(basket, "b", 120)[1]?.qty).toBe(99);
  });

  it("counts the packaging of each line's quantity, summed per packaging item", () => {
    const find = (brand: string, id: string) =>
      brand === "house"
        ? BRANDS[0]?.sections.flatMap(({ items }) => items).find((each) => each.id === id)
        : undefined;
    const lines: BasketLine[] = [
      { key: "a", brand: "house", itemId: "latte", selection: {}, qty: 2 },
      { key: "b", brand: "house", itemId: "latte", selection: { size: ["large"] }, qty: 1 },
    ];
    expect(packagingLines(lines, find).map(({ item: cup, qty }) => [cup.id, qty])).toEqual([["cup", 3]]);
  });
});

describe("suggestions", () => {
  const menu = buildMenu(BRANDS, {
    ...RULES,
    collections: [{ id: "hot", title: { en: "Hot" }, items: ["house/latte"] }],
  });
  const rule = (
    whenCategory: string | null,
    offer: string[],
    timing: "checkout" | "after_add" = "checkout",
  ) => ({
    whenCategory,
    offer,
    timing,
    title: {},
  });
  const now = { weekday: 0, minute: 600 };

  it("offers the first rule that matches and still has something not in the basket", () => {
    const basket = [{ key: "a", brand: "house", itemId: "soup", selection: {}, qty: 1 }];
    const rules = [
      rule("house/food", ["house/soup"]),
      rule("collection:hot", ["house/fries"]),
      rule("house/food", ["house/soup", "house/fries"]),
      rule(null, ["house/latte"]),
    ];
    const places = placesOf(menu, ["house/soup"]);
    expect(findSuggestion(rules, "checkout", places, menu, basket, now)?.items.map(({ key }) => key)).toEqual(
      ["house/fries"],
    );
    expect(findSuggestion(rules, "after_add", places, menu, basket, now)).toBeUndefined();
    expect(placesOf(menu, ["house/latte"])).toEqual(new Set(["house/coffee", "collection:hot"]));
  });
});
