import type { AgentStatus } from "@/native/bindings.gen";
import { expect, shots, signIn, test } from "./support/index.ts";
import { wordsOf } from "./support/texts.ts";
import { freePort, occupyPort } from "./support/wire-device.ts";

/** What an assistant on this computer sends: plain HTTP to the loopback door, nothing but Node's fetch. */
async function post(port: number, path: string, body: object, token?: string) {
  const headers: Record<string, string> = { "content-type": "application/json" };
  if (token) headers.authorization = `Bearer ${token}`;
  const response = await fetch(`http://127.0.0.1:${port}${path}`, {
    method: "POST",
    headers,
    body: JSON.stringify(body),
  });
  return { status: response.status, body: await response.json().catch(() => null) };
}

const listTools = { jsonrpc: "2.0", id: 1, method: "tools/list" };

test("an assistant is connected with a code minted on the page, listed as whom it acts as, and revoked", async ({
  page,
  venue,
}) => {
  const port = await freePort();
  await venue.configure({ "agent.port": String(port) });
  await signIn(page, venue, "owner", "/settings/agent");

  const door = page.getByRole("switch", { name: "Let assistants connect" });
  await expect(door).not.toBeChecked();
  await expect(page.getByText("Let assistants connect first, above.")).toBeVisible();
  await expect(page.getByText("No assistant is connected", { exact: true })).toBeVisible();
  await door.click();
  await expect(page.getByText(`127.0.0.1:${port}`)).toBeVisible();
  await expect(page.getByText("/v1/mcp")).toBeVisible();
  await expect(page.getByText("2025-06-18")).toBeVisible();

  await expect(page.getByText("An assistant you connect now acts as Olivia Hart.")).toBeVisible();
  await expect(page.getByText("Your role opens 21 tools to it:")).toBeVisible();
  await page.getByRole("button", { name: "Show a code" }).click();
  await expect(page.getByRole("status", { name: "Pairing code" })).toHaveText(/^\d{6}$/);
  await expect(page.getByText(/^Good for one assistant, for another [45]:\d\d$/)).toBeVisible();
  await expect(page.getByText(`http://127.0.0.1:${port}/v1/pair`)).toBeVisible();
  await expect(page.getByText(`"url": "http://127.0.0.1:${port}/v1/mcp"`)).toBeVisible();
  await page.getByText("Point its client here").scrollIntoViewIfNeeded();
  await shots(page, "assistants-code");

  // A device code minted elsewhere takes the slot: the page says so before its time runs out.
  await venue.invoke("generate_pairing_code", { actorStaffId: venue.staffId });
  await expect(page.getByText("This code no longer works")).toBeVisible();
  await page.getByRole("button", { name: "Show a new code" }).click();
  const live = page.getByRole("status", { name: "Pairing code" });
  await expect(live).toHaveText(/^\d{6}$/);
  const fresh = (await live.textContent()) ?? "";

  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.getByRole("button", { name: "Copy" }).first().click();
  await expect(page.getByRole("button", { name: "Copied" })).toBeVisible();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  expect(copied).toContain(`http://127.0.0.1:${port}/v1/pair`);
  expect(copied).toContain(`"code":"${fresh}"`);

  const paired = await post(port, "/v1/pair", {
    code: fresh,
    deviceName: "Analyst",
    role: "agent",
    appVersion: "1.0",
  });
  expect(paired.status).toBe(200);
  const token: string = paired.body.deviceToken;
  await expect(page.getByText("Analyst is connected")).toBeVisible();
  const row = page.getByRole("article", { name: "Analyst" });
  await expect(row).toContainText("Acts as Olivia Hart");
  await expect(page.getByText(token)).toHaveCount(0);
  expect((await post(port, "/v1/mcp", listTools, token)).body.result.tools).toHaveLength(21);
  await shots(page, "assistants-connected");

  // One connected by someone who then leaves acts as nobody.
  const { manager } = venue.staff;
  const minted = await venue.invoke<{ code: string }>("generate_agent_pairing_code", {
    actorStaffId: manager.id,
  });
  const pairing = { code: minted.code, deviceName: "Helper", role: "agent", appVersion: "1.0" };
  expect((await post(port, "/v1/pair", pairing)).status).toBe(200);
  const helper = page.getByRole("article", { name: "Helper" });
  await expect(helper).toContainText("Acts as Marco Silva");
  await venue.invoke("staff_update", { id: manager.id, active: false, actorStaffId: venue.staffId });
  await expect(helper).toContainText("Acts as nobody — connect it again");

  await page.getByRole("button", { name: "Actions for Analyst" }).click();
  await page.getByRole("menuitem", { name: "Revoke" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Revoke" }).click();
  await expect(row).toContainText("Revoked");
  expect((await post(port, "/v1/mcp", listTools, token)).status).toBe(401);
  await row.scrollIntoViewIfNeeded();
  await shots(page, "assistants-list");

  await page.getByRole("button", { name: "Actions for Analyst" }).click();
  await page.getByRole("menuitem", { name: "Remove from the list" }).click();
  await expect(row).toHaveCount(0);
});

test("the module card switches the door itself, and wants an assistant while none is listed", async ({
  page,
  venue,
}) => {
  const port = await freePort();
  await venue.configure({ "agent.port": String(port) });
  await signIn(page, venue, "owner", "/settings/modules");
  const card = page.getByRole("switch", { name: "Assistant", exact: true });
  await card.click();
  await expect(page.getByText("No assistant is paired yet")).toBeVisible();
  await expect.poll(async () => (await venue.invoke<AgentStatus>("agent_status")).listeningOn).toBe(port);

  await card.click();
  await expect(card).not.toBeChecked();
  await expect.poll(async () => (await venue.invoke<AgentStatus>("agent_status")).listeningOn).toBeNull();
});

test("whoever may only read the devices sees the door and the assistants, and can change neither", async ({
  page,
  venue,
}) => {
  const port = await freePort();
  await venue.configure({ "agent.port": String(port) });
  await venue.invoke("set_agent_enabled", { enabled: true, actorStaffId: venue.staffId });
  const { code } = await venue.invoke<{ code: string }>("generate_agent_pairing_code", {
    actorStaffId: venue.staffId,
  });
  await post(port, "/v1/pair", { code, deviceName: "Analyst", role: "agent", appVersion: "1.0" });
  const roles = ["owner", "manager", "waiter"].map((role) => ({ role, bundle: "full", grants: [] }));
  await venue.invoke("set_roles", {
    entries: [...roles, { role: "cashier", label: "Cashier", bundle: null, grants: ["devices.read"] }],
    defaultBundle: "standard",
    actorStaffId: venue.staffId,
  });

  await signIn(page, venue, "cashier", "/settings/agent");
  await expect(
    page.getByText("You may look at the assistants, but not connect, switch or remove them."),
  ).toBeVisible();
  await expect(page.getByRole("switch", { name: "Let assistants connect" })).toBeDisabled();
  await expect(page.getByText(`127.0.0.1:${port}`)).toBeVisible();
  await expect(page.getByText("Your role opens 1 tool to it:")).toBeVisible();
  await expect(page.getByRole("button", { name: "Show a code" })).toBeDisabled();
  await expect(page.getByRole("article", { name: "Analyst" })).toContainText("Acts as Olivia Hart");
  await expect(page.getByRole("button", { name: "Actions for Analyst" })).toHaveCount(0);
});

test("a door whose port is taken says why, and opens on a retry once the port is free", async ({
  page,
  venue,
}) => {
  const taken = await occupyPort();
  await venue.configure({ "agent.port": String(taken.port) });
  await signIn(page, venue, "owner", "/settings/agent");
  await page.getByRole("switch", { name: "Let assistants connect" }).click();
  await expect(page.getByText("Assistants cannot connect")).toBeVisible();
  await expect(
    page.getByText(
      `Port ${taken.port} of this computer is taken by another program. Close that program or restart the computer, then try again.`,
    ),
  ).toBeVisible();
  await expect(page.getByText("Let assistants connect first, above.")).toBeVisible();
  await shots(page, "assistants-port-taken");

  // In French, what the operating system said is not the screen's words.
  await venue.configure({ locale: { uiLanguage: "fr" } });
  await page.reload();
  await expect(
    page.getByText(wordsOf("fr")("tessaron.assistants.port_taken", { port: taken.port })),
  ).toBeVisible();
  await expect(page.getByText(/Address already in use|os error|could not listen/)).toHaveCount(0);
  await shots(page, "assistants-port-taken-fr");
  await venue.configure({ locale: { uiLanguage: "en" } });
  await page.reload();

  await taken.release();
  await page.getByRole("button", { name: "Try again" }).click();
  await expect(page.getByText(`127.0.0.1:${taken.port}`)).toBeVisible();
  await expect(page.getByText("Assistants cannot connect")).toBeHidden();
});

test("a training venue says that it has no door", async ({ page, venue }) => {
  await venue.invoke("set_agent_enabled", { enabled: true, actorStaffId: venue.staffId });
  await venue.invoke("enter_training", { staffId: venue.staffId });
  await expect.poll(() => venue.invoke("get_device_profile").catch(() => null)).toHaveProperty("training");
  await signIn(page, venue, "owner", "/settings/agent");
  await expect(page.getByText("A training venue has no assistant door")).toBeVisible();
  await expect(page.getByRole("switch", { name: "Let assistants connect" })).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Show a code" })).toHaveCount(0);
  await expect(page.getByText("Connected assistants")).toHaveCount(0);
  await shots(page, "assistants-training");
});
