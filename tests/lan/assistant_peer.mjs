// Checks the assistant endpoint with the protocol's own TypeScript client, as an outside assistant would
// connect: over the door on 127.0.0.1, with the bearer token from pairing.
//
//   node tests/lan/assistant_peer.mjs http://127.0.0.1:PORT TOKEN
//
// It needs the development dependency @modelcontextprotocol/sdk (the 1.32 line).

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [door, token] = process.argv.slice(2);
if (!door || !token) throw new Error("usage: assistant_peer.mjs DOOR_URL TOKEN");

const transport = new StreamableHTTPClientTransport(new URL("/v1/mcp", door), {
  requestInit: { headers: { Authorization: `Bearer ${token}` } },
});
const client = new Client({ name: "venue-check", version: "1.0.0" });
// It sends initialize and notifications/initialized, and tries a stream that the server answers with 405.
await client.connect(transport);

const fail = (why) => {
  console.error(why);
  process.exit(1);
};
const server = client.getServerVersion();
if (server?.name !== "tessaron-pos" || server?.version !== "0.1.0") fail(`server is ${JSON.stringify(server)}`);
if (new TextEncoder().encode(client.getInstructions() ?? "").length !== 1008) fail("the instructions differ");

const { tools } = await client.listTools();
if (tools.length === 0 || tools[0].name !== "venue_facts") fail(`tools: ${tools.map((tool) => tool.name)}`);
const facts = await client.callTool({ name: "venue_facts", arguments: {} });
const today = facts.structuredContent.rows.businessDateToday;
for (const { name } of tools) {
  const answer = await client.callTool({ name, arguments: { from: today, to: today, orderId: "none" } });
  const said = answer.content[0].text;
  if (answer.isError && !said.startsWith("There is no order")) fail(`${name}: ${said}`);
  console.log(`${name}: ${answer.isError ? said : "answered"}`);
}
// The server keeps no session: the DELETE is answered 405, which the client takes as such.
await transport.terminateSession();
await client.close();
