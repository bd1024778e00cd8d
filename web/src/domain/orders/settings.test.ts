import { expect, it } from "vitest";
import { ordering, startingType } from "./settings";

it("reads no chosen order type as all three, in their own order, and stores all three as none", () => {
  expect(ordering.types.parse("[]")).toEqual(["dine_in", "take_away", "delivery"]);
  expect(ordering.types.parse('["delivery", "dine_in"]')).toEqual(["dine_in", "delivery"]);
  expect(ordering.types.print(["dine_in", "take_away", "delivery"])).toBe("[]");
  expect(ordering.types.print(["take_away"])).toBe('["take_away"]');
});

it("starts an order on the first offered type when the stored one is no longer offered", () => {
  expect(startingType(["take_away", "delivery"], "dine_in")).toBe("take_away");
  expect(startingType(["take_away", "delivery"], "delivery")).toBe("delivery");
});
