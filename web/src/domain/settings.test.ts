import { expect, it, vi } from "vitest";
import { venueSettings } from "@/native/settings.gen";
import { rewriteDocument, useSettingsStore } from "./settings";

const native = vi.hoisted(() => ({
  stored: [] as [string, string][],
  unreadable: false,
  written: [] as [string, string][][],
}));

vi.mock("@/native/bindings.gen", () => {
  const ok = (data: unknown = null) => Promise.resolve({ status: "ok", data });
  return {
    commands: {
      listVenueConfig: () =>
        native.unreadable
          ? Promise.resolve({ status: "error", error: { kind: "internal", message: "database is locked" } })
          : ok(native.stored),
      setVenueConfig: (entries: [string, string][]) => {
        native.written.push(entries);
        native.stored = entries;
        return ok();
      },
    },
  };
});

const terms = venueSettings.intakeCommissionTerms;

it("rewrites a document over what another device stored meanwhile, and writes nothing it could not read", async () => {
  useSettingsStore.setState(new Map([[terms.key, '{"v1::wolt":[]}']]), true);
  native.stored = [[terms.key, '{"v1::wolt":[],"v1::bolt":[]}']];
  await rewriteDocument(terms, (stored) => ({ ...(stored as object), "v2::wolt": [] }));
  expect(native.written).toEqual([[[terms.key, '{"v1::wolt":[],"v1::bolt":[],"v2::wolt":[]}']]]);

  native.unreadable = true;
  await expect(rewriteDocument(terms, () => ({}))).rejects.toThrow("database is locked");
  expect(native.written).toHaveLength(1);
});
