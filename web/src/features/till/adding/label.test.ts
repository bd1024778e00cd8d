import { beforeEach, expect, it, vi } from "vitest";
import type { CatalogEntry } from "@/domain/catalog/published";
import type { Sale } from "../use-sale";
import { addItem } from "./use-add-item";

const seen = vi.hoisted(() => ({ notices: [] as string[], ages: [] as number[], cleared: true, added: 0 }));

vi.mock("@/ui", () => ({
  toast: {
    warning: (text: string) => seen.notices.push(text),
    info: (text: string) => seen.notices.push(text),
  },
}));
vi.mock("@/i18n", () => ({ t: (key: string) => key }));
vi.mock("@/domain/dates", () => ({ dates: () => ({ wallClock: () => ({ weekday: 1, minute: 600 }) }) }));
vi.mock("./age-check", () => ({
  clearAge: async (_: Sale, { minimumAge }: { minimumAge: number }) => {
    seen.ages.push(minimumAge);
    return seen.cleared;
  },
}));
vi.mock("./lines", () => ({
  addLine: async () => {
    seen.added += 1;
    return true;
  },
}));
vi.mock("./amount-prompt", () => ({ askAmount: async () => undefined }));
vi.mock("./options-dialog", () => ({ askOptions: async () => undefined }));
vi.mock("./packaging", () => ({ leaveToStaff: () => undefined }));

const cheese = (more = {}) =>
  ({
    brand: "house",
    item: { id: "cheese", name: {}, priceMinor: 2000, measure: "kg", ...more },
  }) as unknown as CatalogEntry;
const sale = (orderId?: string) =>
  ({ orderId, offline: false, order: undefined, priceList: undefined, editable: true }) as Sale;
const label = { label: { qtyMilli: 450, labelPriceMinor: 900 } };
const place = { onNewOrder: () => undefined };

beforeEach(() => {
  Object.assign(seen, { notices: [], ages: [], cleared: true, added: 0 });
});

it("a weight label goes through the same checks as a tap before it becomes a line", async () => {
  expect(await addItem(sale("order"), place, cheese({ inStock: false }), "Cheese", label)).toBe(false);
  expect(await addItem(sale(), place, cheese(), "Cheese", label)).toBe(false);
  expect(seen.notices).toEqual(["tessaron.order.not_available", "tessaron.order.open_first"]);

  seen.cleared = false;
  expect(await addItem(sale("order"), place, cheese({ minimumAge: 18 }), "Cheese", label)).toBe(false);
  expect(seen.ages).toEqual([18]);
  expect(seen.added).toBe(0);

  seen.cleared = true;
  expect(await addItem(sale("order"), place, cheese({ minimumAge: 18 }), "Cheese", label)).toBe(true);
  expect(seen.added).toBe(1);
});
