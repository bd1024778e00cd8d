import { expect, it } from "vitest";
import { coveragePlatforms, mergeCoverage, summariesByStatus } from "./coverage";

it("merges two API sets at the weaker status of an endpoint they share, and says that they disagree", () => {
  const merged = mergeCoverage([
    {
      specName: "BoltFoodAPI",
      endpoints: [
        { method: "get", path: "/orders", summary: "Read orders", status: "live" },
        { method: "POST", path: "/menu", summary: "Publish the menu", status: "deferred" },
      ],
    },
    {
      specName: "BoltStoresAPI",
      endpoints: [
        { method: "GET", path: "/orders", summary: "Read orders", status: "partial", note: "no refunds" },
      ],
      webhooks: [{ name: "order.created", summary: "New order", status: "live" }],
    },
    { endpoints: [] },
  ]);
  expect(merged.sets.map((set) => set.name)).toEqual(["BoltFoodAPI", "BoltStoresAPI"]);
  expect(merged.endpoints[0]).toMatchObject({
    key: "GET /orders",
    status: "partial",
    note: "no refunds",
    varies: true,
    sets: ["BoltFoodAPI", "BoltStoresAPI"],
  });
  expect(merged.webhooks?.map((webhook) => webhook.key)).toEqual(["order.created"]);
  expect(summariesByStatus(merged)).toMatchObject({
    live: ["New order"],
    partial: ["Read orders"],
    deferred: ["Publish the menu"],
  });
  expect(mergeCoverage([{ specName: "X", endpoints: [] }]).webhooks).toBeUndefined();
});

it("lists the platforms in the connection table's order, others last", () => {
  expect(coveragePlatforms(["bolt", "acme"], ["ubereats", "wolt"])).toEqual([
    "wolt",
    "bolt",
    "ubereats",
    "acme",
  ]);
});
