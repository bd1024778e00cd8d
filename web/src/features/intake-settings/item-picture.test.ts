import { expect, it } from "vitest";
import type { Catalog } from "@/domain/catalog/published";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { pictureOf } from "./item-picture";

const pictures: Record<string, string> = { "house:latte": "latte.jpg", "bar:spritz": "spritz.jpg" };
const catalog = {
  find: (brand: string, id: string) => {
    const imageUrl = pictures[`${brand}:${id}`];
    return imageUrl ? { item: { imageUrl } } : undefined;
  },
} as unknown as Catalog;

const row = {
  brand: "house",
  items: [
    { externalId: "1", catalogItemId: "latte" },
    { externalId: "2", catalogItemId: "spritz", brand: "bar" },
    { externalId: "3", catalogItemId: "ext:9" },
    { externalId: "4", catalogItemId: null },
  ],
} as unknown as ExternalOrderView;

it("finds a line's picture by its catalog item in its own brand, else the order's, and none for an unmatched line", () => {
  expect(pictureOf(row, catalog, "1")).toBe("latte.jpg");
  expect(pictureOf(row, catalog, "2")).toBe("spritz.jpg");
  expect(pictureOf(row, catalog, "3")).toBeUndefined();
  expect(pictureOf(row, catalog, "4")).toBeUndefined();
  expect(pictureOf(undefined, catalog, "1")).toBeUndefined();
});
