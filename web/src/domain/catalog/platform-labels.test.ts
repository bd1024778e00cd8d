import { describe, expect, it } from "vitest";
import { labelsOf } from "./platform-labels";

describe("the labels an item carries", () => {
  it.each([
    [{ tags: ["spicy"], spiceLevel: 2 }, ["spicy_medium"]],
    [{ tags: ["Spicy "] }, ["spicy"]],
    [{ spiceLevel: 5 }, ["spicy_hot"]],
    [{ tags: ["VEGAN", "gf", "gluten_free", "sourdough"] }, ["vegan", "gluten_free"]],
    [{ tags: ["double_deals", "new"], minimumAge: 18 }, ["alcohol", "new", "double_deals"]],
    [{ tags: ["tobacco"], minimumAge: 18 }, ["tobacco"]],
    [{ tags: ["adult"], minimumAge: 21 }, ["adult"]],
    [{ minimumAge: 16 }, []],
  ])("%j", (item, labels) => {
    expect(labelsOf(item)).toEqual(labels);
  });
});
