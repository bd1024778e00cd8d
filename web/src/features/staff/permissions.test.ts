import { expect, it } from "vitest";
import { roleIdFromLabel, roleSummary, togglePermission } from "./permissions";

it("gives a role an id that is free", () => {
  expect(roleIdFromLabel(" Bar Staff!", ["bar_staff"])).toBe("bar_staff_2");
  expect(roleIdFromLabel("მიმტანი", [])).toBe("role");
});

it("takes a write's read away with it, unless that read has a tick of its own", () => {
  expect(togglePermission([], "venue.write")).toEqual(["venue.write", "venue.read"]);
  expect(togglePermission(["venue.write", "venue.read"], "venue.write")).toEqual([]);
  expect(togglePermission(["costing.write", "catalog.cost"], "costing.write")).toEqual([]);
  expect(togglePermission(["fiscal.write", "fiscal.read"], "fiscal.write")).toEqual(["fiscal.read"]);
});

it("says each permission once", () => {
  expect(roleSummary(["order.comp", "order.discount", "order.write"])).toEqual([
    "takes_orders",
    "discounts_and_comps",
  ]);
  expect(roleSummary(["order.comp"])).toEqual(["comps"]);
});
