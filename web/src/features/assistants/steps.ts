// The two things an assistant's owner copies into it: the pairing request, then its client's settings.

/** The door listens on the loopback address alone, so the assistant has to run on this computer. */
const doorUrl = (port: number) => `http://127.0.0.1:${port}`;

/** Pairs once and answers `deviceToken`, which the client then sends with every request. */
export function pairingRequest(port: number, code: string): string {
  const body = JSON.stringify({ code, deviceName: "Assistant", role: "agent", appVersion: "1.0" });
  return [
    `curl -X POST ${doorUrl(port)}/v1/pair \\`,
    `  -H 'Content-Type: application/json' \\`,
    `  -d '${body}'`,
  ].join("\n");
}

/** Where the client reaches the door, and the header that says who it is. */
export function clientConfiguration(port: number, endpointPath: string): string {
  const server = {
    type: "http",
    url: `${doorUrl(port)}${endpointPath}`,
    headers: { Authorization: "Bearer <deviceToken>" },
  };
  return JSON.stringify({ mcpServers: { tessaron: server } }, null, 2);
}
