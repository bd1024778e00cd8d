// How permissions are laid out, toggled and summed up for a person.

import { t } from "@/i18n";
import type { Permission } from "@/native/bindings.gen";

export interface PermissionModule {
  id: string;
  read?: Permission;
  write?: Permission;
  acts?: Permission[];
}

export const PERMISSION_GRID = {
  orders: [
    {
      id: "orders",
      acts: [
        "order.void",
        "order.discount",
        "order.comp",
        "order.write_off",
        "order.refund",
        "order.remove_charge",
      ],
    },
  ],
  day: [
    { id: "register", acts: ["register.close", "cash.move"] },
    { id: "reports", read: "reports.read" },
    { id: "purchasing", read: "purchasing.read", write: "purchasing.write" },
    { id: "inventory", read: "inventory.read", write: "inventory.write" },
    { id: "costing", write: "costing.write" },
    { id: "supply", acts: ["supply.buy"] },
  ],
  venue: [
    { id: "catalog", write: "catalog.write", acts: ["catalog.cost"] },
    { id: "venue", write: "venue.write" },
    { id: "hardware", write: "hardware.write" },
    { id: "sales", write: "sales.write" },
  ],
  fiscal: [{ id: "fiscal", read: "fiscal.read", write: "fiscal.write" }],
  connections: [
    { id: "backoffice", read: "backoffice.read", write: "backoffice.write" },
    { id: "intake", write: "intake.write" },
    { id: "cameras", read: "cameras.read", write: "cameras.write" },
    { id: "devices", write: "devices.write" },
  ],
  people: [
    { id: "staff", write: "staff.write", acts: ["training.start"] },
    { id: "roles", write: "roles.write" },
    { id: "customers", read: "customers.read", write: "customers.write" },
    { id: "reservations", read: "reservations.read", write: "reservations.write" },
  ],
  terminal: [{ id: "data", acts: ["data.export", "data.reset"] }],
} satisfies Record<string, PermissionModule[]>;

export type PermissionCategory = keyof typeof PERMISSION_GRID;

const IMPLIED_READS: Partial<Record<Permission, Permission>> = {
  "venue.write": "venue.read",
  "hardware.write": "hardware.read",
  "sales.write": "sales.read",
  "fiscal.write": "fiscal.read",
  "backoffice.write": "backoffice.read",
  "intake.write": "intake.read",
  "cameras.write": "cameras.read",
  "devices.write": "devices.read",
  "staff.write": "staff.read",
  "inventory.write": "inventory.read",
  "purchasing.write": "purchasing.read",
  "costing.write": "catalog.cost",
  "customers.write": "customers.read",
  "reservations.write": "reservations.read",
};

export function ticksOf(modules: readonly PermissionModule[]): Permission[] {
  return modules
    .flatMap(({ read, write, acts = [] }) => [read, write, ...acts])
    .filter((each) => each !== undefined);
}

const ALL_MODULES: PermissionModule[] = Object.values(PERMISSION_GRID).flat();

export const HELD_BY_EVERYONE: Permission[] = ["order.write", "terminal.write"];

const ALL_PERMISSIONS = [...HELD_BY_EVERYONE, ...ticksOf(ALL_MODULES), ...Object.values(IMPLIED_READS)];

/** A write brings its read along, and takes it away again unless that read is a module's own. */
export function togglePermission(grants: readonly Permission[], permission: Permission): Permission[] {
  const implied = IMPLIED_READS[permission];
  if (!grants.includes(permission)) return [...new Set([...grants, permission, implied ?? permission])];
  const staysBehind = ALL_MODULES.some(({ read }) => read === implied);
  return grants.filter((held) => held !== permission && (held !== implied || staysBehind));
}

const CLAUSES: Record<string, Permission[]> = {
  takes_orders: ["order.write"],
  voids: ["order.void"],
  discounts_and_comps: ["order.discount", "order.comp"],
  discounts: ["order.discount"],
  comps: ["order.comp"],
  refunds: ["order.refund"],
  closes_register: ["register.close"],
  moves_cash: ["cash.move"],
  sees_reports: ["reports.read"],
  sees_cameras: ["cameras.read"],
  prices_the_catalog: ["catalog.write"],
  sees_costs: ["catalog.cost"],
  venue_settings: ["venue.write"],
  fiscal: ["fiscal.write"],
  connections: ["backoffice.write"],
  manages_staff: ["staff.write"],
  starts_training: ["training.start"],
  manages_roles: ["roles.write"],
  manages_devices: ["devices.write"],
  database: ["data.reset"],
};

export function roleSummary(grants: readonly Permission[]): string[] {
  if (ALL_PERMISSIONS.every((permission) => grants.includes(permission))) return ["everything"];
  const unsaid = new Set(grants);
  const clauses: string[] = [];
  for (const [clause, needs] of Object.entries(CLAUSES)) {
    if (!needs.every((permission) => unsaid.has(permission))) continue;
    clauses.push(clause);
    for (const permission of needs) unsaid.delete(permission);
  }
  return clauses;
}

export function summaryText(grants: readonly Permission[]): string {
  const clauses = roleSummary(grants).map((clause) => t(`tessaron.roles.clause.${clause}`));
  return clauses.join(" · ") || t("tessaron.roles.nothing");
}

export function roleIdFromLabel(label: string, taken: readonly string[]): string {
  const base =
    label
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, "_")
      .replace(/^_|_$/g, "") || "role";
  let id = base;
  for (let suffix = 2; taken.includes(id); suffix++) id = `${base}_${suffix}`;
  return id;
}
