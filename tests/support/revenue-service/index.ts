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

import { REVENUE_SERVICE_HOSTS } from "../../../web/src/services/revenue/endpoints";
import { startHttpsStandIn } from "../https-stand-in";
import { RevenueServiceStandIn } from "./service";

export * from "./service";

export interface RevenueService {
  state: RevenueServiceStandIn;
  port: number;
  /** The headless host's options that send the service's hosts here and trust the authority. */
  hostOptions: string[];
  stop(): Promise<void>;
}

export async function startRevenueService(dir: string): Promise<RevenueService> {
  const state = new RevenueServiceStandIn();
  const standIn = await startHttpsStandIn(dir, REVENUE_SERVICE_HOSTS, (request, response) => {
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
  });
  return { state, ...standIn };
}
