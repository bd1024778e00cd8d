import { join } from "node:path";
import { createServer, type ProxyOptions } from "vite";
import { type Host, ROOT } from "./host.ts";

/** A page waits for its event stream to open, and a proxy holds headers back until the first event. */
const passHeadersAtOnce: ProxyOptions["configure"] = (proxy) => {
  proxy.on("proxyRes", (_answer, _request, response) => setImmediate(() => response.flushHeaders()));
};

/** Serves the front end's sources, with hot reload, in front of a host. */
export async function serveSources(host: Host): Promise<{ url: string; close(): Promise<void> }> {
  const toHost: ProxyOptions = {
    target: host.url,
    changeOrigin: true,
    headers: { Authorization: `Bearer ${host.token}` },
    // The page waits for the event stream's headers, which would otherwise wait for the first event.
    configure: (proxy) =>
      proxy.on("proxyRes", (_answer, _request, response) => setImmediate(() => response.flushHeaders())),
  };
  const server = await createServer({
    configFile: join(ROOT, "vite.config.ts"),
    logLevel: "warn",
    server: {
      host: "127.0.0.1",
      proxy: { "/invoke": toHost, "/events": { ...toHost, configure: passHeadersAtOnce } },
    },
  });
  await server.listen();
  return { url: new URL(server.resolvedUrls?.local[0] ?? "").origin, close: () => server.close() };
}
