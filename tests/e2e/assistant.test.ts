import { execFile } from "node:child_process";
import { X509Certificate } from "node:crypto";
import { once } from "node:events";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { rootCertificates } from "node:tls";
import { promisify } from "node:util";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import type { AgentStatus, DeviceView } from "@/native/bindings.gen";
import {
  assistantCode,
  everyTable,
  type Fetch,
  masterCertificate,
  openDoor,
  pairAssistant,
  pinnedFetch,
  rawConnection,
  rawExchange,
  redeem,
} from "./support/assistant-peer.ts";
import type { DemoVenue } from "./support/demo-venue.ts";
import { expect, openNetwork, pairingCode, test } from "./support/index.ts";
import { type Delivery, receiveDelivery } from "./support/intake.ts";
import { ringUp } from "./support/sales.ts";

/** Opens the door, pairs an assistant for the owner with a minted code, and answers where it reads. */
async function connectAssistant(venue: DemoVenue) {
  const door = await openDoor(venue);
  const deviceToken = await pairAssistant(venue, door);
  let id = 0;
  const send = (method: string, params?: object) =>
    fetch(`${door}/v1/mcp`, {
      method: "POST",
      headers: { authorization: `Bearer ${deviceToken}`, "content-type": "application/json" },
      body: JSON.stringify({ jsonrpc: "2.0", id: ++id, method, params }),
    });
  return { door, deviceToken, send };
}

/** The protocol's own client, connected at `origin` with the assistant's bearer token. */
async function protocolClient(origin: string, deviceToken: string, fetcher?: Fetch) {
  const transport = new StreamableHTTPClientTransport(new URL("/v1/mcp", origin), {
    requestInit: { headers: { Authorization: `Bearer ${deviceToken}` } },
    ...(fetcher ? { fetch: fetcher } : {}),
  });
  const client = new Client({ name: "venue-check", version: "1.0.0" });
  // It sends initialize and notifications/initialized, and tries a stream that the server answers with 405.
  await client.connect(transport);
  return { client, transport };
}

const run = promisify(execFile);

/** The inspector's command-line program, when it is among the development dependencies. */
function inspectorLauncher(): string | undefined {
  try {
    const manifest = createRequire(import.meta.url).resolve("@modelcontextprotocol/inspector/package.json");
    return join(dirname(manifest), "clients/launcher/build/index.js");
  } catch {
    return undefined;
  }
}

/** The head of a POST to the endpoint whose body never comes in full. */
const halfPost = (deviceToken: string) =>
  `POST /v1/mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer ${deviceToken}\r\nContent-Length: 500\r\n\r\n{`;

test("an assistant pairs through the door on this machine and reads every tool", async ({ venue }) => {
  const { door, deviceToken, send } = await connectAssistant(venue);
  expect(
    (await fetch(`${door}/v1/events`, { headers: { authorization: `Bearer ${deviceToken}` } })).status,
  ).toBe(404);
  // Bound to the loopback address itself, not to every address of the machine.
  await expect(rawConnection(door.replace("127.0.0.1", "127.0.0.2"))).rejects.toThrow("ECONNREFUSED");

  const opened = await (await send("initialize", { protocolVersion: "2025-06-18" })).json();
  expect(opened.result.serverInfo).toEqual({ name: "tessaron-pos", version: "0.1.0" });
  expect(new TextEncoder().encode(opened.result.instructions).length).toBe(1008);

  const { result } = await (await send("tools/list")).json();
  const names: string[] = result.tools.map((tool: { name: string }) => tool.name);
  expect(names).toHaveLength(21);

  const facts = await (await send("tools/call", { name: "venue_facts" })).json();
  const today: string = facts.result.structuredContent.rows.businessDateToday;
  for (const name of names) {
    const args = { from: today, to: today, orderId: "none", brand: "house" };
    const answer = await (await send("tools/call", { name, arguments: args })).json();
    const refusal = answer.result.isError ? answer.result.content[0].text : "";
    expect(refusal === "" || refusal === "There is no order with the id none.", `${name}: ${refusal}`).toBe(
      true,
    );
  }

  const shut = await venue.invoke<AgentStatus>("set_agent_enabled", {
    enabled: false,
    actorStaffId: venue.staffId,
  });
  expect(shut.listeningOn).toBeNull();
  await expect(send("ping")).rejects.toThrow();
});

/** A platform's order of two espressos at 2.20. */
const offer = (externalOrderId: string): Delivery => ({
  externalOrderId,
  displayCode: externalOrderId,
  paymentType: "prepaid",
  items: [{ externalId: "1", name: "Espresso", qty: 2, unitPriceMinor: 220, modifiers: [] }],
  totalMinor: 440,
});

test("the protocol's own client reads a trading venue's figures through the door, tool by tool", async ({
  venue,
}) => {
  await venue.submit("register.open", { openingFloatMinor: 0 });
  const paid = await ringUp(venue, { items: { espresso: 3 }, paidBy: "cash" });
  await ringUp(venue, { items: { "double-espresso": 1 }, tableId: "2" });
  await receiveDelivery(venue, offer("w-1"));
  await venue.submit("external_order.accept", { externalOrderId: "w-1" });
  await receiveDelivery(venue, offer("w-2"));
  const bakery = { brands: [{ brand: "bakery", sections: [] }] };
  await venue.invoke("set_catalog_cache", { brand: "bakery", etag: "1", payload: JSON.stringify(bakery) });

  const { door, deviceToken } = await connectAssistant(venue);
  // What the client asked, and what it was answered.
  const exchanges: string[] = [];
  const recorded: Fetch = async (url, init) => {
    const answer = await fetch(url, init);
    exchanges.push(`${init?.method} ${answer.status}`);
    return answer;
  };
  const { client, transport } = await protocolClient(door, deviceToken, recorded);
  expect(client.getServerVersion()).toMatchObject({ name: "tessaron-pos", version: "0.1.0" });
  expect(new TextEncoder().encode(client.getInstructions() ?? "").length).toBe(1008);

  const { tools } = await client.listTools();
  expect(tools).toHaveLength(21);
  expect(tools[0]?.name).toBe("venue_facts");
  const facts = await client.callTool({ name: "venue_facts", arguments: {} });
  const today = (facts.structuredContent as { rows: { businessDateToday: string } }).rows.businessDateToday;
  const answers: Record<string, { money?: object; rows: never; scope: { says: string } }> = {};
  for (const { name } of tools) {
    const arguments_ = { from: today, to: today, orderId: paid.id, brand: "bakery" };
    const answer = await client.callTool({ name, arguments: arguments_ });
    const said = (answer.content as { text: string }[])[0]?.text ?? "";
    expect(answer.isError, `${name}: ${said}`).toBe(false);
    expect(JSON.parse(said), name).toEqual(answer.structuredContent);
    answers[name] = answer.structuredContent as never;
  }

  // 3 espressos at 1.80 paid in cash, a double espresso at 2.60 still open at table 2, and one of the two
  // platform orders of 4.40 accepted.
  const euro = { currency: "EUR", minorUnitDigits: 2 };
  expect(answers.report_days).toMatchObject({
    money: euro,
    rows: [{ businessDate: today, grossMinor: 1240, closedTotalMinor: 540, ordersClosed: 1, guests: 2 }],
  });
  expect(answers.report_payments?.rows).toMatchObject([{ method: "cash", amountMinor: 540 }]);
  expect(answers.platform_hours?.rows).toMatchObject([
    { platform: "wolt", offers: 2, sales: 1, revenueMinor: 440 },
  ]);
  expect(answers.platform_endings?.rows).toMatchObject([
    { platform: "wolt", status: "accepted", isSale: true, offers: 1 },
    { platform: "wolt", status: "pending", isSale: false, offers: 1 },
  ]);
  expect(answers.platform_items?.rows).toMatchObject([{ catalogItemId: "ext:1", qty: 2, grossMinor: 440 }]);
  expect(answers.orders_list?.scope.says).toBe(`3 orders, open and closed on business date ${today}.`);
  expect(answers.order_get).toMatchObject({ money: euro, rows: { id: paid.id, totalMinor: 540 } });
  expect(answers.catalog).toMatchObject({ rows: bakery, scope: { brand: "bakery" } });
  expect(answers.staff_list?.scope.says).toBe("4 people on the roster, 4 of them active.");
  const brands = await client.callTool({ name: "catalog", arguments: {} });
  expect((brands.structuredContent as { rows: { brand: string }[] }).rows.map(({ brand }) => brand)).toEqual([
    "bakery",
    "house",
  ]);

  // It opened with initialize and its notice, and tried a stream of its own, which it took as refused.
  expect(exchanges.slice(0, 2)).toEqual(["POST 200", "POST 202"]);
  expect(exchanges).toContain("GET 405");
  // The server named no session, so the client has none to end; one that thinks it has is answered 405,
  // which it takes as a server that keeps none.
  await transport.terminateSession();
  expect(exchanges).not.toContain("DELETE 405");
  await client.close();
  const resumed = new StreamableHTTPClientTransport(new URL("/v1/mcp", door), {
    requestInit: { headers: { Authorization: `Bearer ${deviceToken}` } },
    sessionId: "from-before",
    fetch: recorded,
  });
  await resumed.terminateSession();
  expect(exchanges.at(-1)).toBe("DELETE 405");
});

test("over the venue network the protocol's client trusts the master's own certificate and no other", async ({
  venue,
}) => {
  const lan = await openNetwork(venue);
  const pinned = pinnedFetch(masterCertificate(venue));
  // The master's certificate is its own: neither the system's roots nor another pinned certificate take it.
  await expect(fetch(`${lan}/v1/mcp`, { method: "POST" })).rejects.toThrow();
  const another = pinnedFetch(rootCertificates[0] as string);
  await expect(another(`${lan}/v1/mcp`, { method: "POST" })).rejects.toThrow();

  const paired = await redeem(lan, await assistantCode(venue), "agent", pinned);
  const certificate = new X509Certificate(masterCertificate(venue));
  expect(paired.body.certSha256).toBe(certificate.fingerprint256.replaceAll(":", "").toLowerCase());
  const deviceToken: string = paired.body.deviceToken;
  const { client } = await protocolClient(lan, deviceToken, pinned);
  const { tools } = await client.listTools();
  expect(tools).toHaveLength(21);
  const facts = await client.callTool({ name: "venue_facts", arguments: {} });
  expect(facts.isError).toBe(false);
  expect(facts.structuredContent).toMatchObject({ rows: { venueName: "Café Aurora", currency: "EUR" } });
  await client.close();
});

test("whatever the door refuses changes nothing", async ({ venue }) => {
  const door = await openDoor(venue);
  const lan = await openNetwork(venue);
  const pinned = pinnedFetch(masterCertificate(venue));
  const deviceToken = await pairAssistant(venue, door);
  const terminal = await redeem(lan, await pairingCode(venue), "terminal", pinned);
  const message = JSON.stringify({ jsonrpc: "2.0", id: 1, method: "initialize" });
  const ask = (headers: string[], body = message, method = "POST") =>
    rawExchange(door, [`${method} /v1/mcp HTTP/1.1`, "Host: 127.0.0.1", ...headers], body);
  const bearer = `Authorization: Bearer ${deviceToken}`;
  const unparsed = '"code":-32700,"message":"could not parse the request: ';

  const refusals: [string, () => Promise<[number, string]>, number, string][] = [
    ["an Origin, even an empty one", () => ask([bearer, "Origin: "]), 403, "does not serve browser origins"],
    [
      "an empty protocol version",
      () => ask([bearer, "MCP-Protocol-Version: "]),
      400,
      "speaks MCP 2025-06-18",
    ],
    ["another protocol version", () => ask([bearer, "mcp-protocol-version: 2025-06-19"]), 400, "speaks MCP"],
    ["garbage", () => ask([bearer], "{{"), 400, unparsed],
    ["two documents", () => ask([bearer], message + message), 400, unparsed],
    ["a batch", () => ask([bearer], `[${message}]`), 400, unparsed],
    ["a device's token", () => ask([`Authorization: Bearer ${terminal.body.deviceToken}`]), 403, "/v1 wire"],
    ["a body over the limit", () => ask([bearer], " ".repeat(3 << 20)), 413, ""],
    ["a stream without a token", () => ask([], "", "GET"), 401, "UNAUTHENTICATED"],
    ["a stream", () => ask([bearer], "", "GET"), 405, "NO_STREAM"],
    ["the end of a session", () => ask([bearer], "", "DELETE"), 405, "NO_SESSION"],
    [
      "an assistant on the device wire",
      async () => {
        const headers = { authorization: `Bearer ${deviceToken}`, "content-type": "application/json" };
        const answer = await pinned(`${lan}/v1/commands`, { method: "POST", headers, body: "{}" });
        return [answer.status, await answer.text()];
      },
      403,
      "reads through the agent endpoint",
    ],
  ];
  for (const [what, refused, status, said] of refusals) {
    const before = everyTable(venue);
    const [answered, body] = await refused();
    expect([answered, body.includes(said)], `${what}: ${body}`).toEqual([status, true]);
    expect(everyTable(venue), what).toBe(before);
  }

  // A code of the other kind is refused where it is redeemed, and stays usable for what it was minted for.
  const asAssistant = (code: string) => redeem(door, code, "agent");
  const asTerminal = (code: string) => redeem(lan, code, "terminal", pinned);
  const codes = [
    ["an assistant's code", () => assistantCode(venue), asTerminal, asAssistant, "not to join a device"],
    ["a device's code", () => pairingCode(venue), asAssistant, asTerminal, "not to connect an assistant"],
  ] as const;
  for (const [what, mint, wrongly, rightly, said] of codes) {
    const code = await mint();
    const before = everyTable(venue);
    const { status, body } = await wrongly(code);
    expect([status, body.error?.message], what).toEqual([422, expect.stringContaining(said)]);
    expect(everyTable(venue), what).toBe(before);
    expect(await venue.invoke("pairing_code_alive", { code }), what).toBe(true);
    expect((await rightly(code)).status, what).toBe(200);
    expect(everyTable(venue), what).not.toBe(before);
  }
});

test("an assistant is cut off at once, by its revocation or by the door shutting", async ({ venue }) => {
  const door = await openDoor(venue);
  const { client } = await protocolClient(door, await pairAssistant(venue, door));
  await client.listTools();
  const [paired] = (await venue.invoke<DeviceView[]>("list_devices")).filter(({ role }) => role === "agent");
  await venue.invoke("revoke_device", { deviceId: paired?.id, actorStaffId: venue.staffId });
  const refused = await client.callTool({ name: "venue_facts", arguments: {} }).catch((error) => error);
  expect(refused).toMatchObject({
    code: 401,
    message: expect.stringContaining("invalid or revoked device token"),
  });
  await client.close();

  // Another assistant holds a connection half-way through a request while the door is switched off.
  const held = await rawConnection(door);
  held.write(halfPost(await pairAssistant(venue, door)));
  const letGo = once(held, "close");
  const shut = await venue.invoke<AgentStatus>("set_agent_enabled", {
    enabled: false,
    actorStaffId: venue.staffId,
  });
  expect(shut.listeningOn).toBeNull();
  await letGo;
  await expect(rawConnection(door)).rejects.toThrow("ECONNREFUSED");
});

test("a client that sends half a request or stops reading holds up no sale", async ({ venue }) => {
  const door = await openDoor(venue);
  const deviceToken = await pairAssistant(venue, door);
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await ringUp(venue, { items: { espresso: 3 }, paidBy: "card" });

  const half = await rawConnection(door);
  half.write(halfPost(deviceToken));
  const deaf = await rawConnection(door);
  deaf.pause();
  const call = JSON.stringify({
    jsonrpc: "2.0",
    id: 1,
    method: "tools/call",
    params: { name: "event_log", arguments: { limit: 1000 } },
  });
  const head = `POST /v1/mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer ${deviceToken}\r\n`;
  deaf.write(`${head}Content-Length: ${call.length}\r\n\r\n${call}`.repeat(200));

  const sale = await ringUp(venue, { items: { espresso: 2 }, paidBy: "cash" });
  expect(sale.status).toBe("closed");
  const ping = await fetch(`${door}/v1/mcp`, {
    method: "POST",
    headers: { authorization: `Bearer ${deviceToken}` },
    body: JSON.stringify({ jsonrpc: "2.0", id: 2, method: "ping" }),
  });
  expect(await ping.json()).toEqual({ id: 2, jsonrpc: "2.0", result: {} });
  expect([half.destroyed, deaf.destroyed]).toEqual([false, false]);
  half.destroy();
  deaf.destroy();
});

test("the protocol's inspector lists the tools and calls one, sending the bearer header", async ({
  venue,
}) => {
  const inspector = inspectorLauncher();
  test.skip(
    !inspector,
    "@modelcontextprotocol/inspector is not among the installed development dependencies",
  );
  const door = await openDoor(venue);
  const deviceToken = await pairAssistant(venue, door);
  const inspect = async (...method: string[]) => {
    const target = ["--cli", `${door}/v1/mcp`, "--transport", "http"];
    const header = ["--header", `Authorization: Bearer ${deviceToken}`];
    const { stdout } = await run(process.execPath, [inspector as string, ...target, ...header, ...method]);
    return JSON.parse(stdout);
  };
  const { tools } = await inspect("--method", "tools/list");
  expect(tools.map(({ name }: { name: string }) => name)).toHaveLength(21);
  expect(tools[1]).toMatchObject({ name: "report_days", annotations: { readOnlyHint: true } });
  const facts = await inspect("--method", "tools/call", "--tool-name", "venue_facts");
  expect(facts).toMatchObject({ isError: false, structuredContent: { rows: { venueName: "Café Aurora" } } });
});
