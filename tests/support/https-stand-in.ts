// An outside service's stand-in over HTTPS on a port of the loopback: a certificate for the service's hosts,
// signed by a test authority made with openssl, and the headless host's options that send those hosts here and
// trust the authority.

import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer, type Server } from "node:https";
import type { AddressInfo, Socket } from "node:net";
import { join } from "node:path";

export interface HttpsStandIn {
  port: number;
  /** `--reach HOST=PORT` for each host, and `--trust-authority FILE`. */
  hostOptions: string[];
  stop(): Promise<void>;
}

function openssl(...args: string[]) {
  execFileSync("openssl", args, { stdio: "ignore" });
}

/** The authority and a certificate for the hosts that it signs, made once in `dir`. */
function makeCertificates(dir: string, hosts: readonly string[]) {
  mkdirSync(dir, { recursive: true });
  const authority = join(dir, "authority.pem");
  if (existsSync(authority)) return;
  const curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"];
  const key = join(dir, "authority-key.pem");
  openssl(
    "req",
    "-x509",
    ...curve,
    "-days",
    "30",
    "-subj",
    "/CN=Tessaron test authority",
    "-keyout",
    key,
    "-out",
    authority,
  );
  writeFileSync(
    join(dir, "server.ext"),
    `subjectAltName=${hosts.map((host) => `DNS:${host}`).join(",")}\nextendedKeyUsage=serverAuth\n`,
  );
  openssl(
    "req",
    ...curve,
    "-subj",
    `/CN=${hosts[0]}`,
    "-keyout",
    join(dir, "server-key.pem"),
    "-out",
    join(dir, "server.csr"),
  );
  openssl(
    "x509",
    "-req",
    "-in",
    join(dir, "server.csr"),
    "-CA",
    authority,
    "-CAkey",
    key,
    "-days",
    "30",
    "-extfile",
    join(dir, "server.ext"),
    "-out",
    join(dir, "server.pem"),
  );
}

export async function startHttpsStandIn(
  dir: string,
  hosts: readonly string[],
  handle: (request: IncomingMessage, response: ServerResponse) => void,
): Promise<HttpsStandIn> {
  makeCertificates(dir, hosts);
  const sockets = new Set<Socket>();
  const server: Server = createServer(
    { key: readFileSync(join(dir, "server-key.pem")), cert: readFileSync(join(dir, "server.pem")) },
    handle,
  );
  server.on("secureConnection", (socket: Socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  return {
    port,
    hostOptions: [
      ...hosts.flatMap((host) => ["--reach", `${host}=${port}`]),
      "--trust-authority",
      join(dir, "authority.pem"),
    ],
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
