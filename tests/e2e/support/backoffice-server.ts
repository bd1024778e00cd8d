// A back office on this machine that speaks just enough of the protocol.

import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer, type IncomingHttpHeaders, type IncomingMessage, type ServerResponse } from "node:http";
import { createServer as createHttpsServer } from "node:https";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { text } from "node:stream/consumers";

export const PAIRING_CODE = "482913";
export const CREDENTIAL = "credential-of-this-terminal";

export const PIXEL = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==",
  "base64",
);

const BRANDS = [
  { slug: "grill", name: { en: "Harbour Grill" } },
  { slug: "bar", name: { de: "Hafenbar" } },
];

const CONNECTION = {
  id: "connection-1",
  name: "Front till",
  venue: { id: "venue-1", name: "Harbour", brands: BRANDS },
};

interface Exchange {
  path: string;
  headers: IncomingHttpHeaders;
  body: unknown;
  status: number;
}

export class BackofficeServer {
  url = "";
  /** While down it drops every connection. */
  down = false;
  acceptsCredential = true;
  catalogVersion = "v1";
  steakPriceMinor = 2400;
  /** A brand that its catalog leaves out. */
  omittedBrand: string | undefined;
  /** Where the grill's wordmark is, when it has one. */
  grillWordmark: string | undefined;
  /** The connection that its config says it answers for. */
  servedConnection = CONNECTION.id;
  readonly exchanges: Exchange[] = [];

  private readonly server = createServer(async (request, response) => {
    if (this.down) return request.socket.destroy();
    const body = JSON.parse((await text(request)) || "null");
    const [status, answer] = this.answer(request, body);
    this.exchanges.push({ path: request.url ?? "", headers: request.headers, body, status });
    if (answer === PIXEL) response.writeHead(status, { "Content-Type": "image/png" }).end(PIXEL);
    else response.writeHead(status).end(JSON.stringify(answer));
  });

  async start(): Promise<this> {
    await once(this.server.listen(0, "127.0.0.1"), "listening");
    this.url = `http://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
    return this;
  }

  stop() {
    this.server.close().closeAllConnections();
  }

  exchangesAt(path: string): Exchange[] {
    return this.exchanges.filter((exchange) => exchange.path === path);
  }

  private answer({ url, headers }: IncomingMessage, body: { code?: string } | null): [number, unknown?] {
    if (url === "/steak.png") return [200, PIXEL];
    if (!url?.startsWith("/v1/")) return [404];
    if (url === "/v1/pair") {
      return body?.code === PAIRING_CODE ? [200, { credential: CREDENTIAL, connection: CONNECTION }] : [410];
    }
    if (!this.acceptsCredential || headers.authorization !== `Bearer ${CREDENTIAL}`) {
      return [401, { error: { code: "UNAUTHORIZED" } }];
    }
    switch (url) {
      case "/v1/config":
        return [200, this.config()];
      case "/v1/catalog":
        return headers["if-none-match"] === this.catalogVersion ? [304] : [200, this.catalog()];
      case "/v1/staff":
        return [200, { staff: [{ id: "nino", name: "Nino", role: "owner" }] }];
      default:
        return [200, { replaced: true, warnings: [{ code: "LATE", message: "a day late" }] }];
    }
  }

  private config() {
    return {
      protocolVersion: "1.1.0",
      connection: {
        ...CONNECTION,
        id: this.servedConnection,
        venue: { ...CONNECTION.venue, brands: this.brands() },
      },
      timezone: "Asia/Tbilisi",
      country: "GE",
      currency: "GEL",
      vatRateBp: 1800,
      legalEntity: { name: { en: "Harbour LLC" }, vatPayer: true },
      channels: ["dine_in"],
      dayparts: [],
      businessDate: { rolloverHour: 0 },
    };
  }

  private brands() {
    const logos = this.grillWordmark && { wordmark: this.grillWordmark };
    return BRANDS.map((brand) => (brand.slug === "grill" && logos ? { ...brand, logos } : brand));
  }

  private catalog() {
    const only = (brand: string, item: object) => ({
      brand,
      sections: [{ id: "all", title: { en: "All" }, items: [item] }],
    });
    const brands = [
      only("grill", {
        id: "steak",
        name: { en: "Steak" },
        priceMinor: this.steakPriceMinor,
        imageUrl: `${this.url}/steak.png`,
      }),
      only("bar", {
        id: "chacha",
        name: { en: "Chacha" },
        priceTetri: 700,
        imageUrl: `${this.url}/gone.png`,
      }),
    ];
    return {
      version: this.catalogVersion,
      brands: brands.filter(({ brand }) => brand !== this.omittedBrand),
    };
  }
}

/**
 * The back office's package host: kiosk skin packages over HTTPS with a certificate made for the test, open to
 * any origin. `/right` is the package, `/other` a package of another hash, `/endless` never ends, `/stalled`
 * sends a little and then nothing, `/plain` sends on to an address without TLS.
 */
export class SkinPackageServer {
  url = "";
  readonly asked: string[] = [];
  private readonly folder = mkdtempSync(join(tmpdir(), "skin-host-"));
  private server: ReturnType<typeof createHttpsServer> | undefined;
  private readonly stalled = new Set<ServerResponse>();

  constructor(
    private readonly right: Uint8Array,
    private readonly other: Uint8Array,
  ) {}

  async start(): Promise<this> {
    const key = join(this.folder, "key.pem");
    const cert = join(this.folder, "cert.pem");
    execFileSync(
      "openssl",
      [
        ...["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"],
        ...["-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"],
        ...["-addext", "subjectAltName=IP:127.0.0.1"],
      ],
      { stdio: "ignore" },
    );
    this.server = createHttpsServer(
      { key: readFileSync(key), cert: readFileSync(cert) },
      (request, response) => this.serve(request.url ?? "", response),
    );
    await once(this.server.listen(0, "127.0.0.1"), "listening");
    this.url = `https://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
    return this;
  }

  stop() {
    for (const response of this.stalled) response.destroy();
    this.server?.close();
    this.server?.closeAllConnections();
    rmSync(this.folder, { recursive: true, force: true });
  }

  private serve(path: string, response: ServerResponse) {
    this.asked.push(path);
    const headers = { "Access-Control-Allow-Origin": "*", "Content-Type": "application/octet-stream" };
    if (path === "/right") return response.writeHead(200, headers).end(this.right);
    if (path === "/other") return response.writeHead(200, headers).end(this.other);
    if (path === "/plain")
      return response.writeHead(302, { ...headers, Location: "http://127.0.0.1:9/right" }).end();
    if (path === "/stalled") {
      this.stalled.add(response);
      response.writeHead(200, headers);
      response.write(this.right.subarray(0, 100));
      return;
    }
    if (path === "/endless") {
      const piece = Buffer.alloc(1 << 20, 7);
      response.writeHead(200, headers);
      const pour = () => {
        while (!response.destroyed && response.write(piece)) {}
        if (!response.destroyed) response.once("drain", pour);
      };
      response.on("close", () => response.destroy());
      return pour();
    }
    response.writeHead(404, headers).end();
  }
}
