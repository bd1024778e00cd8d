import { createServer } from "node:net";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import type { AgentStatus, MintedPairingCode } from "@/native/bindings.gen";
import type { DemoVenue } from "./support/demo-venue.ts";
import { expect, test } from "./support/index.ts";

/** A port that nothing on this machine holds right now. */
async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address() as { port: number };
  await new Promise((done) => server.close(done));
  return port;
}

/** Opens the door, pairs an assistant for the owner with a minted code, and answers where it reads. */
async function connectAssistant(venue: DemoVenue) {
  await venue.configure({ "agent.port": await freePort() });
  const { listeningOn } = await venue.invoke<AgentStatus>("set_agent_enabled", {
    enabled: true,
    actorStaffId: venue.staffId,
  });
  expect(listeningOn).not.toBeNull();
  const door = `http://127.0.0.1:${listeningOn}`;
  const { code } = await venue.invoke<MintedPairingCode>("generate_agent_pairing_code", {
    actorStaffId: venue.staffId,
  });
  const paired = await fetch(`${door}/v1/pair`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ code, deviceName: "Desk assistant", role: "agent", appVersion: "1.0" }),
  });
  expect(paired.status).toBe(200);
  const { deviceToken } = (await paired.json()) as { deviceToken: string };
  let id = 0;
  const send = (method: string, params?: object) =>
    fetch(`${door}/v1/mcp`, {
      method: "POST",
      headers: { authorization: `Bearer ${deviceToken}`, "content-type": "application/json" },
      body: JSON.stringify({ jsonrpc: "2.0", id: ++id, method, params }),
    });
  return { door, deviceToken, send };
}

test("an assistant pairs through the door on this machine and reads every tool", async ({ venue }) => {
  const { door, deviceToken, send } = await connectAssistant(venue);
  expect(
    (await fetch(`${door}/v1/events`, { headers: { authorization: `Bearer ${deviceToken}` } })).status,
  ).toBe(404);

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

test("the protocol's own client connects through the door, lists the tools and calls each", async ({
  venue,
}) => {
  const { door, deviceToken } = await connectAssistant(venue);
  const transport = new StreamableHTTPClientTransport(new URL("/v1/mcp", door), {
    requestInit: { headers: { Authorization: `Bearer ${deviceToken}` } },
  });
  const client = new Client({ name: "venue-check", version: "1.0.0" });
  // It sends initialize and notifications/initialized, and tries a stream that the server answers with 405.
  await client.connect(transport);
  expect(client.getServerVersion()).toMatchObject({ name: "tessaron-pos", version: "0.1.0" });
  expect(new TextEncoder().encode(client.getInstructions() ?? "").length).toBe(1008);

  const { tools } = await client.listTools();
  expect(tools).toHaveLength(21);
  expect(tools[0]?.name).toBe("venue_facts");
  const facts = await client.callTool({ name: "venue_facts", arguments: {} });
  const today = (facts.structuredContent as { rows: { businessDateToday: string } }).rows.businessDateToday;
  for (const { name } of tools) {
    const answer = await client.callTool({ name, arguments: { from: today, to: today, orderId: "none" } });
    const said = answer.isError ? ((answer.content as { text: string }[])[0]?.text ?? "") : "";
    expect(said === "" || said.startsWith("There is no order"), `${name}: ${said}`).toBe(true);
  }
  // The server keeps no session: its DELETE is answered 405, which the client takes as such.
  await transport.terminateSession();
  await client.close();
});
