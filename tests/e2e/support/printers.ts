// Receipt heads on loopback, for tests that read what was printed.

import { createServer, type Server, type Socket } from "node:net";

export interface LoopbackPrinter {
  server: Server;
  port: number;
  /** Every job's bytes, one entry per connection. */
  jobs: Buffer[];
}

/**
 * A printer on 127.0.0.1 that keeps what it is sent. `answer` sees each chunk as it comes, to reply as a
 * head replies to its status and identity queries.
 */
export async function listeningPrinter(
  answer?: (chunk: Buffer, socket: Socket) => void,
): Promise<LoopbackPrinter> {
  const jobs: Buffer[] = [];
  const server = createServer((socket) => {
    const chunks: Buffer[] = [];
    socket.on("data", (chunk) => {
      chunks.push(chunk);
      answer?.(chunk, socket);
    });
    socket.on("end", () => jobs.push(Buffer.concat(chunks)));
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = server.address();
  return { server, port: typeof address === "object" && address ? address.port : 0, jobs };
}

/** The venue's record of a network printer on this machine, owned by the master. */
export const networkPrinter = (id: string, name: string, port: number, roles: string[]) => ({
  id,
  name,
  transport: "network",
  address: "127.0.0.1",
  port,
  roles,
  ownerDeviceId: "master",
});
