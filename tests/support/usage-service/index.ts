// A stand-in for the maker's usage service: HTTPS on a port of the loopback, under a test authority made with
// openssl, recording every `POST /v1/telemetry`.
//
// `tessaron-headless` sends the service's host here with `--reach HOST=PORT` and trusts the authority with
// `--trust-authority FILE`; `host.outsideReach = service.reach` sets both before the host starts.
//
//   const service = await startUsageService();
//   service.answer = "fail";     // 500; "hang" answers nothing, "close" cuts the connection; "accept" is 200
//   service.reports              // the bodies that arrived, parsed, oldest first
//   await service.stop();

import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import type { AddressInfo, Socket } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** The host that the build sends its reports to. */
export const USAGE_SERVICE_HOST = "usage.tessaron.app";

export type UsageAnswer = "accept" | "fail" | "hang" | "close";

export interface UsageService {
  reach: string[];
  answer: UsageAnswer;
  reports: Record<string, unknown>[];
  /** Each request as it came: method, path, content type and body. */
  requests: { method: string; path: string; contentType: string | undefined; body: string }[];
  stop(): Promise<void>;
}

function makeCertificates(folder: string) {
  const openssl = (...args: string[]) => execFileSync("openssl", args, { cwd: folder, stdio: "pipe" });
  openssl(
    "req",
    "-x509",
    "-newkey",
    "ec",
    "-pkeyopt",
    "ec_paramgen_curve:P-256",
    "-nodes",
    "-days",
    "2",
    "-subj",
    "/CN=Usage stand-in authority",
    "-keyout",
    "authority-key.pem",
    "-out",
    "authority.pem",
  );
  openssl(
    "req",
    "-newkey",
    "ec",
    "-pkeyopt",
    "ec_paramgen_curve:P-256",
    "-nodes",
    "-subj",
    `/CN=${USAGE_SERVICE_HOST}`,
    "-keyout",
    "server-key.pem",
    "-out",
    "server.csr",
  );
  writeFileSync(
    join(folder, "server.ext"),
    `subjectAltName=DNS:${USAGE_SERVICE_HOST}\nextendedKeyUsage=serverAuth\n`,
  );
  openssl(
    "x509",
    "-req",
    "-in",
    "server.csr",
    "-CA",
    "authority.pem",
    "-CAkey",
    "authority-key.pem",
    "-CAcreateserial",
    "-days",
    "2",
    "-extfile",
    "server.ext",
    "-out",
    "server.pem",
  );
}

export async function startUsageService(): Promise<UsageService> {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-usage-"));
  makeCertificates(folder);
  const sockets = new Set<Socket>();
  const service: UsageService = {
    reach: [],
    answer: "accept",
    reports: [],
    requests: [],
    stop: async () => {
      for (const socket of sockets) socket.destroy();
      server.close();
      await once(server, "close");
      rmSync(folder, { recursive: true, force: true });
    },
  };

  const server = createServer(
    { key: readFileSync(join(folder, "server-key.pem")), cert: readFileSync(join(folder, "server.pem")) },
    (request, response) => {
      const pieces: Buffer[] = [];
      request.on("data", (piece: Buffer) => pieces.push(piece));
      request.on("end", () => {
        const body = Buffer.concat(pieces).toString("utf8");
        service.requests.push({
          method: request.method ?? "",
          path: request.url ?? "",
          contentType: request.headers["content-type"],
          body,
        });
        if (request.method !== "POST" || request.url !== "/v1/telemetry") {
          response.writeHead(404).end();
          return;
        }
        service.reports.push(JSON.parse(body));
        if (service.answer === "hang") return;
        if (service.answer === "close") {
          request.socket.destroy();
          return;
        }
        response.writeHead(service.answer === "accept" ? 200 : 500, { "content-type": "application/json" });
        response.end(service.answer === "accept" ? '{"ok":true}' : '{"error":"try later"}');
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
  service.reach = [
    "--reach",
    `${USAGE_SERVICE_HOST}=${port}`,
    "--trust-authority",
    join(folder, "authority.pem"),
  ];
  return service;
}
