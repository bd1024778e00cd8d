// A device that speaks to a master's LAN server with nothing but Node's own HTTPS and WebSocket clients.

import { on, once } from "node:events";
import { readFileSync } from "node:fs";
import { request } from "node:https";
import { type AddressInfo, createServer } from "node:net";
import { text } from "node:stream/consumers";
import type { MintedPairingCode } from "@/native/bindings.gen";
import type { Host } from "./host.ts";

/** Holds a port, as another program would, until it is released. */
export async function occupyPort() {
  const server = createServer().listen(0, "0.0.0.0");
  await once(server, "listening");
  return { port: (server.address() as AddressInfo).port, release: () => once(server.close(), "close") };
}

/** A port that nothing held a moment ago. */
export async function freePort() {
  const { port, release } = await occupyPort();
  await release();
  return port;
}

/**
 * A port that nothing holds now, for a program that listens on it only later, such as a restreamer started once a
 * camera is opened. It lies below the ports that the system hands to outgoing connections, which on a busy machine
 * may take any port of theirs that was free a moment ago before the program comes to listen.
 */
export async function portToListenLater(): Promise<number> {
  const [lowestOutgoing = 32768] = readFileSync("/proc/sys/net/ipv4/ip_local_port_range", "utf8")
    .trim()
    .split(/\s+/)
    .map(Number);
  const lowest = Math.min(10_000, lowestOutgoing - 1000);
  for (;;) {
    const port = lowest + Math.floor(Math.random() * (lowestOutgoing - lowest));
    const server = createServer().listen(port, "127.0.0.1");
    // Not by `once(server, "listening")`, which rejects on the error that says the port is taken.
    const listening = await new Promise<boolean>((settle) => {
      server.once("listening", () => settle(true));
      server.once("error", () => settle(false));
    });
    if (listening) {
      await once(server.close(), "close");
      return port;
    }
  }
}

/** Sets the master's network without the announcement, which would leave this machine. */
export function setNetwork(master: Host, enabled: boolean, port: number) {
  return master.invoke("set_lan_settings", { enabled, advertise: false, port, actorStaffId: master.staffId });
}

export async function pairingCode(master: Host): Promise<string> {
  return (await master.invoke<MintedPairingCode>("generate_pairing_code", { actorStaffId: master.staffId }))
    .code;
}

export class WireDevice {
  id = "";
  private token = "";
  private readonly port: number;

  constructor(port: number) {
    this.port = port;
  }

  async post(path: string, body: object) {
    const headers = { authorization: `Bearer ${this.token}`, "content-type": "application/json" };
    const options = { method: "POST", headers, rejectUnauthorized: false, agent: false };
    const sent = request(`https://127.0.0.1:${this.port}${path}`, options).end(JSON.stringify(body));
    const [response] = await once(sent, "response");
    return JSON.parse((await text(response)) || "null");
  }

  async pair(code: string, deviceName: string, role: string): Promise<this> {
    const answer = await this.post("/v1/pair", {
      code,
      deviceName,
      role,
      appVersion: "0.3.0",
      platform: "linux",
    });
    ({ deviceId: this.id, deviceToken: this.token } = answer);
    return this;
  }

  /** Says hello from the start of the log. `next` answers each frame's text. */
  async follow(hello: object = {}) {
    // Node's WebSocket takes headers, but has no other way to accept a self-signed certificate.
    process.env.NODE_TLS_REJECT_UNAUTHORIZED = "0";
    const options = { headers: { authorization: `Bearer ${this.token}` } };
    const socket = new WebSocket(`wss://127.0.0.1:${this.port}/v1/stream`, options as never);
    const messages = on(socket, "message");
    const closed = once(socket, "close").then(([event]) => event as CloseEvent);
    await once(socket, "open");
    delete process.env.NODE_TLS_REJECT_UNAUTHORIZED;

    socket.send(JSON.stringify({ type: "hello", deviceId: this.id, lastEpoch: 0, lastSeq: 0, ...hello }));
    return { socket, closed, next: async (): Promise<string> => (await messages.next()).value[0].data };
  }
}
