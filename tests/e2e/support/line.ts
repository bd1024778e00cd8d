// A network line between a device and its master's port that a test can cut: what crosses it is counted, and
// past a given number of the master's bytes every connection drops and no new one gets through until it is mended.

import { once } from "node:events";
import { type AddressInfo, connect, createServer, type Server, type Socket } from "node:net";

export class Line {
  /** The bytes that the master has sent across the line since it was opened or last `count`ed from. */
  carried = 0;
  private cutAt: number | undefined;
  private down = false;
  private readonly sockets = new Set<Socket>();

  private readonly server: Server;
  readonly port: number;

  private constructor(server: Server, port: number) {
    this.server = server;
    this.port = port;
  }

  /** A line on a free port of 127.0.0.1 to the master's `port` there. */
  static async to(port: number): Promise<Line> {
    const server = createServer();
    server.listen(0, "127.0.0.1");
    await once(server, "listening");
    const line = new Line(server, (server.address() as AddressInfo).port);
    server.on("connection", (near) => line.join(near, connect(port, "127.0.0.1")));
    return line;
  }

  /** Lets `bytes` more of the master's through, then drops every connection and refuses new ones. */
  cutAfter(bytes: number) {
    this.cutAt = this.carried + bytes;
  }

  get isCut(): boolean {
    return this.down;
  }

  /** Takes connections again, counting the master's bytes from 0. */
  mend() {
    this.down = false;
    this.cutAt = undefined;
    this.carried = 0;
  }

  async close(): Promise<void> {
    for (const socket of this.sockets) socket.destroy();
    this.server.close();
    await once(this.server, "close");
  }

  private join(near: Socket, far: Socket) {
    if (this.down) {
      near.destroy();
      far.destroy();
      return;
    }
    for (const socket of [near, far]) {
      this.sockets.add(socket);
      socket.on("close", () => this.sockets.delete(socket));
      // A line that drops is the point of it.
      socket.on("error", () => {});
    }
    near.on("data", (chunk) => far.write(chunk));
    far.on("data", (chunk) => {
      if (this.down) return;
      this.carried += chunk.length;
      if (this.cutAt !== undefined && this.carried > this.cutAt) {
        this.down = true;
        for (const socket of this.sockets) socket.destroy();
        return;
      }
      near.write(chunk);
    });
    near.on("close", () => far.destroy());
    far.on("close", () => near.destroy());
  }
}
