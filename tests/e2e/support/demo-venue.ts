// A café that has been set up and has not traded yet: a menu, taxes, tables, and four people with PINs.

import { createHash } from "node:crypto";
import type { VenueIdentity } from "@/domain/venue/identity";
import type { StaffView } from "@/native/bindings.gen";
import { DEMO_MENU } from "./demo-menu.ts";
import type { Host } from "./host.ts";

/** The owner and the manager may do everything; the other two have the standard bundle. */
export const DEMO_STAFF = {
  owner: { name: "Olivia Hart", label: "Owner", bundle: "full", pin: "1111" },
  manager: { name: "Marco Silva", label: "Manager", bundle: "full", pin: "2222" },
  cashier: { name: "Chloe Tan", label: "Cashier", bundle: "standard", pin: "3333" },
  waiter: { name: "Will Okafor", label: "Waiter", bundle: "standard", pin: "4444" },
};

export type DemoRole = keyof typeof DEMO_STAFF;

export type DemoVenue = Host & {
  staff: Record<DemoRole, { id: string; name: string; pin: string; pinProof: string }>;
};

export const DEMO_IDENTITY = {
  venueName: "Café Aurora",
  currency: "EUR",
  country: "PT",
  timezone: "Europe/Lisbon",
  vatRateBp: 1300,
  brands: [{ slug: "house", name: "Café Aurora" }],
  openingHours: [0, 1, 2, 3, 4, 5, 6].map((day) => ({ day, open: "08:00", close: "23:00" })),
  legalEntity: { name: "Aurora & Filhos, Lda.", companyId: "509 000 000", vatPayer: true },
  addresses: { trading: { line1: "Rua das Flores 12", city: "Lisboa", postcode: "1200-195" } },
} satisfies VenueIdentity;

const tables = (zone: string, ids: string[], seats: number, shape: string) =>
  ids.map((id) => ({ id, zone, name: id, seats, active: true, shape }));

const SETTINGS = {
  "venue.local": DEMO_IDENTITY,
  "catalog.local": DEMO_MENU,
  // A page publishes these from the two documents above when it loads; a test may trade before that.
  "venue.name": DEMO_IDENTITY.venueName,
  "venue.currency": DEMO_IDENTITY.currency,
  "venue.currencyDigits": 2,
  "venue.timezone": DEMO_IDENTITY.timezone,
  brands: DEMO_IDENTITY.brands,

  locale: { uiLanguage: "en", currency: { symbolPosition: "before" } },
  "catalog.languages": ["en-US"],
  "tax.rates": [
    { id: "food", name: "Food and drink", bp: 1300 },
    { id: "standard", name: "Standard", bp: 2300 },
  ],
  "tax.defaultRateId": "food",
  "floor.enabled": true,
  zones: [
    { id: "hall", name: "Hall" },
    { id: "terrace", name: "Terrace" },
  ],
  tables: [
    ...tables("hall", ["1", "2", "3", "4", "5", "6"], 4, "rect"),
    ...tables("terrace", ["11", "12", "13"], 2, "round"),
  ],
};

async function hire(host: Host, role: DemoRole, actorStaffId: string | null) {
  const { name, pin } = DEMO_STAFF[role];
  await host.invoke("staff_create", { name, role, actorStaffId });
  const { id } = (await host.invoke<StaffView[]>("get_staff")).find(
    (member) => member.name === name,
  ) as StaffView;
  const pinProof = createHash("sha256").update(pin).digest("hex");
  await host.invoke("set_staff_pin", { staffId: id, pinHash: pinProof });
  return { id, name, pin, pinProof };
}

/** Makes a fresh host the café's master. Afterwards `submit` and `configure` act as the owner. */
export async function seedDemoVenue(host: Host): Promise<DemoVenue> {
  await host.invoke("setup_master");
  await host.configure(SETTINGS);
  await host.invoke("set_catalog_cache", {
    brand: "house",
    etag: DEMO_MENU.version,
    payload: JSON.stringify(DEMO_MENU),
  });

  const owner = await hire(host, "owner", null);
  const entries = Object.entries(DEMO_STAFF).map(([role, { label, bundle }]) => ({
    role,
    label,
    bundle,
    grants: [],
  }));
  await host.invoke("set_roles", { entries, defaultBundle: "standard", actorStaffId: owner.id });
  const staff = {
    owner,
    manager: await hire(host, "manager", owner.id),
    cashier: await hire(host, "cashier", owner.id),
    waiter: await hire(host, "waiter", owner.id),
  };
  return Object.assign(host, { staff, staffId: owner.id });
}
