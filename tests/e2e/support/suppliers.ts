// Suppliers saved without the purchasing page, for tests of what is ordered from them. The record is spelled
// whole here alone, so that a test names only what it is about and a new field of a supplier changes one file.

import { randomUUID } from "node:crypto";
import type { Supplier } from "@/native/bindings.gen";
import type { Host } from "./host.ts";

/** A new supplier: `name`, what `more` sets, and every other field as the purchasing page leaves it blank. */
export function newSupplier(name: string, more: Partial<Supplier> = {}): Supplier {
  return {
    id: randomUUID(),
    revision: 0,
    name,
    email: "",
    phone: "",
    address: "",
    identifiers: [],
    archived: false,
    ...more,
  };
}

/** Saves a new supplier, as `staffId` when it is given, and answers it. */
export async function saveSupplier(
  host: Host,
  name: string,
  more: Partial<Supplier> = {},
  staffId?: string,
): Promise<Supplier> {
  const supplier = newSupplier(name, more);
  await host.submit("purchasing.supplier_save", { expectedRevision: 0, supplier }, staffId);
  return supplier;
}
