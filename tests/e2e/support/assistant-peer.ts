// An assistant on this machine as the master sees it: paired with a minted code, speaking plain HTTP on the
// door or TLS on the venue network, with nothing but Node's own clients.

import { X509Certificate } from "node:crypto";
import { once } from "node:events";
import { readFileSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { connect, type Socket } from "node:net";
import { join } from "node:path";
import { DatabaseSync } from "node:sqlite";
import { Readable } from "node:stream";
import type { PeerCertificate } from "node:tls";
import type { AgentStatus, MintedPairingCode } from "@/native/bindings.gen";
import type { Host } from "./host.ts";
import { freePort } from "./wire-device.ts";

export type Fetch = (url: string | URL, init?: RequestInit) => Promise<Response>;

/** Opens the door on a free port and answers its address. */
export async function openDoor(master: Host): Promise<string> {
  await master.configure({ "agent.port": await freePort() });
  const { listeningOn } = await master.invoke<AgentStatus>("set_agent_enabled", {
    enabled: true,
    actorStaffId: master.staffId,
  });
  if (listeningOn === null) throw new Error("the assistant door did not open");
  return `http://127.0.0.1:${listeningOn}`;
}

export async function assistantCode(master: Host, actorStaffId = master.staffId): Promise<string> {
  return (await master.invoke<MintedPairingCode>("generate_agent_pairing_code", { actorStaffId })).code;
}

/** Redeems a code at `origin`; answers the status and the answer's body. */
export async function redeem(origin: string, code: string, role: string, fetcher: Fetch = fetch) {
  const answer = await fetcher(`${origin}/v1/pair`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ code, deviceName: `Desk ${role}`, role, appVersion: "1.0" }),
  });
  return { status: answer.status, body: await answer.json() };
}

/** Pairs an assistant for the master's acting person and answers its token. */
export async function pairAssistant(master: Host, origin: string, fetcher: Fetch = fetch): Promise<string> {
  const { status, body } = await redeem(origin, await assistantCode(master), "agent", fetcher);
  if (status !== 200) throw new Error(`pairing answered ${status}: ${JSON.stringify(body)}`);
  return body.deviceToken;
}

/**
 * A fetch that trusts exactly the master's own certificate: the chain must end in it and the certificate shown
 * must be it, byte for byte. The certificate names no address, so its fingerprint stands in for the host name.
 */
export function pinnedFetch(certificatePem: string): Fetch {
  const pinned = new X509Certificate(certificatePem).fingerprint256;
  const trust = {
    ca: certificatePem,
    checkServerIdentity: (_host: string, shown: PeerCertificate) =>
      shown.fingerprint256 === pinned ? undefined : new Error(`the master showed ${shown.fingerprint256}`),
  };
  return async (url, init) => {
    const asked = new Request(url, init);
    const body = asked.body ? Buffer.from(await asked.arrayBuffer()) : undefined;
    const sent = httpsRequest(asked.url, {
      method: asked.method,
      headers: Object.fromEntries(asked.headers),
      ...trust,
      signal: init?.signal ?? undefined,
    });
    sent.end(body);
    const [response] = await once(sent, "response");
    const headers = new Headers();
    for (const [name, value] of Object.entries(response.headers as Record<string, string | string[]>))
      for (const each of [value].flat()) headers.append(name, each);
    const stream = Readable.toWeb(response) as ReadableStream<Uint8Array>;
    return new Response(stream, { status: response.statusCode, headers });
  };
}

export function masterCertificate(master: Host): string {
  return readFileSync(join(master.dataDir, "lan-cert.pem"), "utf8");
}

/**
 * Every row of every table of the master's file, as text, leaving out only when each device was last seen:
 * what a read may change and nothing else.
 */
export function everyTable(master: Host): string {
  const db = new DatabaseSync(join(master.dataDir, "tessaron.db"), { readOnly: true });
  try {
    const tables = db
      .prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
      )
      .all() as { name: string }[];
    return tables
      .map(({ name }) => {
        const rows = db.prepare(`SELECT * FROM "${name}" ORDER BY 1`).all();
        if (name === "device_registry") for (const row of rows) delete row.last_seen_at;
        return `${name}\n${JSON.stringify(rows)}`;
      })
      .join("\n");
  } finally {
    db.close();
  }
}

/** A raw connection to the door, for requests that no well-behaved client sends. */
export async function rawConnection(origin: string): Promise<Socket> {
  const { hostname, port } = new URL(origin);
  const socket = connect(Number(port), hostname);
  await once(socket, "connect");
  return socket;
}

/** Sends one request as written and answers the status line's code and the body. */
export async function rawExchange(origin: string, head: string[], body = ""): Promise<[number, string]> {
  const socket = await rawConnection(origin);
  const length = Buffer.byteLength(body);
  let answer = "";
  socket.on("data", (chunk) => {
    answer += chunk;
  });
  // A server that refuses a body may answer and close before it is all sent.
  socket.on("error", () => socket.destroy());
  const closed = once(socket, "close");
  socket.end(`${[...head, `Content-Length: ${length}`, "Connection: close"].join("\r\n")}\r\n\r\n${body}`);
  await closed;
  const [status = "", rest = ""] = answer.split("\r\n\r\n", 2);
  return [Number(status.split(" ")[1]), rest];
}
