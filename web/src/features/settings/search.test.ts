import { expect, it } from "vitest";
import { searchPages } from "./search";

const page = (label: string, hint: string, groupLabel: string, ...fields: [string, string?][]) => ({
  label,
  hint,
  groupLabel,
  fieldTexts: fields.map(([label, hint = ""]) => ({ label, hint })),
});

const PAGES = [
  page("Identity", "Name and address", "Venue"),
  page("Hours", "When you open", "Venue", ["Time zone of the venue"], ["Time zone"]),
  page("Printers", "Tickets and receipts", "Printing"),
  page("Scale", "Weighing", "Hardware", ["Device", "Tick it off"]),
  page("Quantities (tips)", "", "Sales"),
];

const found = (query: string) => searchPages(PAGES, query).map((hit) => [hit.page.label, hit.context]);

it("ranks names over fields over hints, and the start of a word over its inside", () => {
  expect(found("TI")).toEqual([
    ["Quantities (tips)", undefined],
    ["Identity", undefined],
    ["Hours", "Time zone"],
    ["Printers", "Tickets and receipts"],
    ["Scale", "Device"],
  ]);
});

it("tidies the query and waits for two characters", () => {
  expect(found("  time   zone ")).toEqual([["Hours", "Time zone"]]);
  expect(found(" t ")).toEqual([]);
});
