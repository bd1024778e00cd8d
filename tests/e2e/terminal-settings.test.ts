// A terminal answers from its own copy of the venue's settings, roles and catalog, and writes none of them.

import type { BarcodeHit, RoleGrants, StaffView } from "@/native/bindings.gen";
import { expect, test } from "./support/index.ts";

const TOTE_BAG = "4006381333931";

test("a terminal reads the venue's settings, roles and menu, and leaves writing them to the master", async ({
  venue,
  pair,
}) => {
  const terminal = await pair();
  const { owner, waiter } = venue.staff;
  const same = async (command: string, args: object = {}) =>
    expect(await terminal.invoke(command, args)).toEqual(await venue.invoke(command, args));

  await same("get_roles");
  await same("get_roles_default");
  await same("get_roles_ownership");
  await same("get_permissions", { staffId: waiter.id });
  await same("get_staff_holding", { permission: "order.void", exceptStaffId: owner.id });
  await same("get_kiosk_config");
  await same("get_kiosk_pause");
  await same("get_venue_config", { key: "tax.rates" });
  await same("get_catalog", { brand: "house" });
  expect(await terminal.invoke<BarcodeHit>("resolve_catalog_barcode", { barcode: ` ${TOTE_BAG} ` })).toEqual({
    kind: "one",
    value: { brand: "house", catalog_item_id: expect.any(String) },
  });
  expect((await terminal.invoke<StaffView[]>("get_staff")).map((person) => person.name)).toEqual(
    (await venue.invoke<StaffView[]>("get_staff")).map((person) => person.name),
  );

  const entries = [["approvals.voidThresholdMinor", "500"]];
  await expect(terminal.invoke("set_venue_config_as", { actorStaffId: waiter.id, entries })).rejects.toThrow(
    '"message":"changing approvals or the lock screen needs someone who may venue.write","permission":"venue.write"',
  );
  await expect(terminal.invoke("set_venue_config_as", { actorStaffId: owner.id, entries })).rejects.toThrow(
    "master-only operation",
  );
  const roles = await terminal.invoke<RoleGrants[]>("get_roles");
  const writes: [string, object][] = [
    ["set_roles", { entries: roles, defaultBundle: "standard", actorStaffId: owner.id }],
    ["set_served_roles", { roles: null }],
    ["adopt_served_roles", {}],
    ["restore_preserved_roles", {}],
    ["set_catalog_cache", { brand: "house", etag: "x", payload: "{}" }],
    ["images_put", { url: "https://example.invalid/a.png", contentType: "image/png", base64: "" }],
  ];
  for (const [command, args] of writes)
    await expect(terminal.invoke(command, args), command).rejects.toThrow("master-only operation");
  await expect(
    terminal.invoke("images_put", { url: "a", contentType: "image/png", base64: "QQ" }),
  ).rejects.toThrow("image bytes are not valid base64");
  expect(await venue.setting("approvals.voidThresholdMinor")).toBeNull();
});
