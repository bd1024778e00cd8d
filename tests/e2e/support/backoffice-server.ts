// A back office on this machine that speaks just enough of the protocol.

import { once } from "node:events";
import { createServer, type IncomingHttpHeaders, type IncomingMessage } from "node:http";
import type { AddressInfo } from "node:net";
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
