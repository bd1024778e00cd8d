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

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHttpsStandIn } from "../https-stand-in";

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

export async function startUsageService(): Promise<UsageService> {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-usage-"));
  const recorded: Pick<UsageService, "answer" | "reports" | "requests"> = {
    answer: "accept",
    reports: [],
    requests: [],
  };
  const standIn = await startHttpsStandIn(folder, [USAGE_SERVICE_HOST], (request, response) => {
    const pieces: Buffer[] = [];
    request.on("data", (piece: Buffer) => pieces.push(piece));
    request.on("end", () => {
      const body = Buffer.concat(pieces).toString("utf8");
      const { method = "", url: path = "" } = request;
      recorded.requests.push({ method, path, contentType: request.headers["content-type"], body });
      if (method !== "POST" || path !== "/v1/telemetry") {
        response.writeHead(404).end();
        return;
      }
      recorded.reports.push(JSON.parse(body));
      if (service.answer === "hang") return;
      if (service.answer === "close") {
        request.socket.destroy();
        return;
      }
      const accepted = service.answer === "accept";
      response.writeHead(accepted ? 200 : 500, { "content-type": "application/json" });
      response.end(accepted ? '{"ok":true}' : '{"error":"try later"}');
    });
  });
  const service: UsageService = Object.assign(recorded, {
    reach: standIn.hostOptions,
    stop: async () => {
      await standIn.stop();
      rmSync(folder, { recursive: true, force: true });
    },
  });
  return service;
}
