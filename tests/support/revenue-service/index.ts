// The revenue service's stand-in over HTTPS, for the browser tests. It listens on 127.0.0.1 under a
// certificate for the service's hosts, signed by a test authority made with openssl, and hands every request
// to `RevenueServiceStandIn`:
//
//   const service = await startRevenueService(dir);
//   host.options = service.hostOptions;             // --reach for each host, --trust-authority
//   service.state.users.push({ su: "bar:206322102", sp: "secret", unId: "731", tin: "206322102" });
//   service.state.script("send_waybill", "dropped"); // or { code: -7 }, { status: 503 }, "silence", ...
//   service.state.ledger                             // what it was asked to do, and how it answered
//   await service.stop();

import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:https";
import type { AddressInfo, Socket } from "node:net";
import { join } from "node:path";
import { REVENUE_SERVICE_HOSTS } from "../../../web/src/domain/b2b/endpoints";
import { RevenueServiceStandIn } from "./service";

export * from "./service";

function openssl(...args: string[]) {
  execFileSync("openssl", args, { stdio: "ignore" });
}

/** The authority and a certificate for the service's hosts that it signs. */
function makeCertificates(dir: string) {
  mkdirSync(dir, { recursive: true });
  const authority = join(dir, "authority.pem");
  if (existsSync(authority)) return;
  const curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"];
  openssl(
    "req",
    "-x509",
    ...curve,
    "-days",
    "30",
    "-subj",
    "/CN=Tessaron test authority",
    "-keyout",
    join(dir, "authority-key.pem"),
    "-out",
    authority,
  );
  writeFileSync(
    join(dir, "server.ext"),
    `subjectAltName=${REVENUE_SERVICE_HOSTS.map((host) => `DNS:${host}`).join(",")}\nextendedKeyUsage=serverAuth\n`,
  );
  openssl(
    "req",
    ...curve,
    "-subj",
    `/CN=${REVENUE_SERVICE_HOSTS[0]}`,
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
    join(dir, "authority-key.pem"),
    "-days",
    "30",
    "-extfile",
    join(dir, "server.ext"),
    "-out",
    join(dir, "server.pem"),
  );
}

export interface RevenueService {
  state: RevenueServiceStandIn;
  port: number;
  /** The headless host's options that send the service's hosts here and trust the authority. */
  hostOptions: string[];
  stop(): Promise<void>;
}

export async function startRevenueService(dir: string): Promise<RevenueService> {
  makeCertificates(dir);
  const state = new RevenueServiceStandIn();
  const sockets = new Set<Socket>();
  const server: Server = createServer(
    { key: readFileSync(join(dir, "server-key.pem")), cert: readFileSync(join(dir, "server.pem")) },
    (request, response) => {
      const chunks: Buffer[] = [];
      request.on("data", (chunk: Buffer) => chunks.push(chunk));
      request.on("end", () => {
        const headers = Object.fromEntries(
          Object.entries(request.headers).map(([name, value]) => [name, [value].flat().join(", ")]),
        );
        const answer = state.handle({
          path: (request.url ?? "/").split("?")[0] ?? "/",
          headers,
          body: Buffer.concat(chunks).toString("utf8"),
        });
        if (answer.kind === "silence") return;
        if (answer.kind === "dropped") {
          request.socket.destroy();
          return;
        }
        response.writeHead(answer.status, { "content-type": answer.contentType });
        response.end(answer.body);
      });
    },
  );
  server.on("secureConnection", (socket: Socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  return {
    state,
    port,
    hostOptions: [
      ...REVENUE_SERVICE_HOSTS.flatMap((host) => ["--reach", `${host}=${port}`]),
      "--trust-authority",
      join(dir, "authority.pem"),
    ],
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
