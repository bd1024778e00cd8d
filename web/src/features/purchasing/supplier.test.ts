import { describe, expect, it } from "vitest";
import { isSupplierReady, newSupplier } from "./supplier-dialog";

describe("a supplier that may be saved", () => {
  it.each([
    [{ name: " " }, false],
    [{ name: "Sol" }, true],
    [{ name: "Sol", identifiers: [{ country: " pt ", kind: "NIF", value: "1" }] }, true],
    [{ name: "Sol", identifiers: [{ country: "P1", kind: "NIF", value: "1" }] }, false],
    [{ name: "Sol", identifiers: [{ country: "PRT", kind: "NIF", value: "1" }] }, false],
    [{ name: "Sol", identifiers: [{ country: "PT", kind: " ", value: "1" }] }, false],
    [{ name: "Sol", identifiers: [{ country: "PT", kind: "NIF", value: "" }] }, false],
    // An e-mail may be left empty; typed, it is an address.
    [{ name: "Sol", email: "orders@sol.example" }, true],
    [{ name: "Sol", email: "orders at sol.example" }, false],
    [{ name: "Sol", email: "orders@sol" }, false],
  ])("%j: %s", (patch, ready) => {
    expect(isSupplierReady({ ...newSupplier(), ...patch })).toBe(ready);
  });
});
