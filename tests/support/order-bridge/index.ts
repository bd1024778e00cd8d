// A stand-in for the order bridge, the outside service through which delivery platforms send a venue its orders.
//
// It listens on 127.0.0.1 over plain http and speaks the bridge's protocol as the bridge documents it: enrollment
// with one-time keys, device sessions (token, refresh, expiry, refusal), the order endpoints and one WebSocket
// stream per bridge venue. Each test file starts its own on a free port and drives it from the test:
//
//   const bridge = await startOrderBridge({ venues: [{ venueId: "v1", venueName: "Harbour" }] });
//   const device = bridge.enrollDevice(["v1"]);            // or bridge.issueEnrollmentKey(["v1"]) to enroll
//   bridge.addOrder(newOrder({ venueId: "v1" }));           // what the order list and the snapshot answer
//   bridge.placeOrder(storeOrder({ venueId: "v1" }));       // the same, announced on the venue's streams
//   bridge.updateOrder(id, "picked_up", undefined, { courier: { name: "Ott" } });
//   bridge.answerNext("POST /delivery/orders/:id/accept", { status: 429, headers: { "retry-after": "2" } });
//   bridge.answerNext("GET /delivery/orders", { hang: true });     // an answer that never comes
//   bridge.answerNext("POST /delivery/orders/:id/accept", { delayMs: 2000 });  // its own answer, late
//   const stream = await bridge.nextStream("v1");          // resolves when a stream of v1 is authenticated
//   stream.send(orderCreated(order));                       // a frame; a string is sent as it is
//   stream.close(4401);                                     // 1006 drops the socket without a close frame
//   bridge.requests                                         // every request: method, path, query, headers, body
//   await bridge.stop();
//
// It keeps its state in memory and knows nothing of the till: it answers what a bridge would, and records.

import { randomBytes, randomUUID } from "node:crypto";
import { once } from "node:events";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { type WebSocket, WebSocketServer } from "ws";

export const PLATFORMS = [
  "wolt",
  "glovo",
  "bolt",
  "deliveroo",
  "deliveryhero",
  "ubereats",
  "direct",
] as const;
export type PlatformId = (typeof PLATFORMS)[number];

export type OrderState =
  | "pending"
  | "accepted"
  | "in_preparation"
  | "ready"
  | "picked_up"
  | "completed"
  | "rejected"
  | "cancelled"
  | "failed";

/** A bridge order as the bridge sends it; tests may add or spoil keys at will. */
export type BridgeOrder = Record<string, unknown> & {
  id: string;
  platform: string;
  externalId: string;
  venueId: string;
  state: OrderState;
};

export interface Venue {
  venueId: string;
  venueName?: string;
}

export interface RecordedRequest {
  method: string;
  /** The path without its query, as it was sent (percent-encoding kept). */
  path: string;
  query: Record<string, string>;
  /** Names in lower case. */
  headers: Record<string, string>;
  /** The JSON body parsed, the text when it is not JSON, undefined when there is none. */
  body: unknown;
  bytes: Buffer;
  /** The status answered; undefined while the answer is held back. */
  status?: number;
}

/** A scripted answer. */
export interface Answer {
  status?: number;
  headers?: Record<string, string>;
  /** Sent as JSON; a string is sent as it is, so a body may be malformed. */
  body?: unknown;
  /** Milliseconds before the answer leaves; alone, it holds back the answer the bridge would give. */
  delayMs?: number;
  /** No answer at all, until the client gives up or the bridge stops. */
  hang?: boolean;
}

export interface Session {
  sessionToken: string;
  refreshToken: string;
  expiresAt: string;
  venueId?: string;
  locationId?: string;
  org?: { id: string; displayName: string };
}

export interface StreamHandle {
  venueId: string;
  deviceId: string;
  /** Sends one frame: an object as JSON, a string as it is. */
  send(frame: unknown): void;
  /** Closes with the code; 1006 drops the connection without a close frame, as a lost network does. */
  close(code: number, reason?: string): void;
  /** The texts the client sent after its auth frame ("ping" among them). */
  readonly received: string[];
  readonly closed: Promise<void>;
}

export interface OrderBridgeOptions {
  venues?: Venue[];
  /** Listing records per bridge venue, for `GET /delivery/venues/{venueId}/platforms`. */
  listings?: Record<string, unknown[]>;
  /** What `GET /delivery/platforms` answers. */
  platforms?: unknown[];
  /** Each listing's catalog on its platform, by slash key ("v1/wolt"). */
  catalogs?: Record<string, ListingCatalog>;
  /** How long a session token lives. */
  sessionLifetimeMs?: number;
  contractVersion?: string;
  locationId?: string;
  org?: { id: string; displayName: string };
  /** The bridge's clock, for `serverTime`, expiries and state times. */
  now?: () => number;
}

/** A listing's products, categories and mappings as the platform and the bridge hold them. */
export interface ListingCatalog {
  items: Record<string, unknown>[];
  categories?: Record<string, unknown>[];
  mappings?: { externalItemId: string; posVariantId: string | null }[];
  /** Items a page; all of them in one page for Bolt, as the platform serves it. */
  pageSize?: number;
  /** A price edit shows in the catalog only after this many reads, as a platform catching up does. */
  priceLagReads?: number;
  /** A publish is applied as a background job that the test settles with a `sync.status`. */
  publishAsJob?: boolean;
  /** What the last publish sent, and the menu edits since. */
  published?: Record<string, unknown>[];
  menuOps?: Record<string, unknown>[];
}

/** The largest picture a venue may hand over. */
const MOST_PHOTO_BYTES = 10 * 1024 * 1024;

interface Device {
  deviceId: string;
  deviceSecret: string;
  venues: string[];
  refused: boolean;
}

interface Script {
  method: string;
  pattern: RegExp;
  answer: Answer;
}

interface Route {
  method: string;
  pattern: RegExp;
  handle: (context: Context) => Reply;
}

interface Context {
  request: RecordedRequest;
  params: string[];
  device: Device | undefined;
  session: SessionState | undefined;
}

type Reply = [status: number, body?: unknown];

interface SessionState extends Session {
  deviceId: string;
  expiresAtMs: number;
}

/** Platforms whose orders can be read again from the platform. */
const ORDER_READ = new Set(["wolt", "glovo", "ubereats"]);

const STATES: readonly OrderState[] = [
  "pending",
  "accepted",
  "in_preparation",
  "ready",
  "picked_up",
  "completed",
  "rejected",
  "cancelled",
  "failed",
];
const SETTABLE: readonly OrderState[] = ["in_preparation", "ready", "picked_up", "completed"];
const FINAL: readonly OrderState[] = ["completed", "rejected", "cancelled", "failed"];

const failure = (status: number, code: string, error: string): Reply => [status, { error, code }];

const wholeWithin = (value: unknown, least: number, most: number) =>
  typeof value === "number" && Number.isInteger(value) && value >= least && value <= most;

/** Opening or closing a listing; the platform reports it so at once. */
function storeStatus(body: unknown, now: string): Reply {
  const { state, duration, until } = fields(body);
  if (state !== "open" && state !== "closed") return failure(400, "validation", "state is open or closed");
  if (state === "closed" && duration === undefined)
    return failure(400, "validation", "closing requires a duration");
  if (duration === "until" && typeof until !== "string")
    return failure(400, "validation", "duration 'until' requires an instant");
  return [200, { status: { isOnline: true, isOpen: state === "open", openingTimes: [], fetchedAt: now } }];
}

const WEEKDAYS = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"];

/** A week of opening windows; the platform reports them back at once. */
function openingTimes(body: unknown, now: string): Reply {
  const { windows } = fields(body);
  const valid =
    Array.isArray(windows) &&
    windows.length > 0 &&
    windows.every((window) => {
      const { openingDay, openingTime, closingDay, closingTime } = fields(window);
      return (
        WEEKDAYS.includes(String(openingDay)) &&
        WEEKDAYS.includes(String(closingDay)) &&
        /^\d\d:\d\d$/.test(String(openingTime)) &&
        /^\d\d:\d\d$/.test(String(closingTime))
      );
    });
  if (!valid) return failure(400, "validation", "windows must name days and HH:MM times");
  return [200, { status: { isOnline: true, openingTimes: windows, fetchedAt: now } }];
}

/** A pace update: a default prep time of 1–180 minutes, busy mode, or both. */
function pace(body: unknown): Reply {
  const { defaultPrepMinutes, busy } = fields(body);
  if (defaultPrepMinutes === undefined && busy === undefined) {
    return failure(400, "validation", "a pace update names a default prep time or busy mode");
  }
  if (defaultPrepMinutes !== undefined && !wholeWithin(defaultPrepMinutes, 1, 180)) {
    return failure(400, "validation", "defaultPrepMinutes must be a whole number from 1 to 180");
  }
  if (busy !== undefined && busy !== null) {
    const { delayMinutes, forMinutes } = fields(busy);
    if (!wholeWithin(delayMinutes, 1, 10_000) || !wholeWithin(forMinutes, 1, 10_000)) {
      return failure(400, "validation", "busy needs delayMinutes and forMinutes");
    }
  }
  return [200, { ok: true }];
}

/** "GET /delivery/orders/:id" as a matcher of method and path; `*` matches the rest of the path. */
function patternOf(route: string): { method: string; pattern: RegExp } {
  const [method = "", path = ""] = route.split(" ");
  const source = path
    .split("/")
    .map((part) =>
      part === "*" ? ".*" : part.startsWith(":") ? "([^/]+)" : part.replace(/[.+?^${}()|[\]\\]/g, "\\$&"),
    )
    .join("/");
  return { method: method.toUpperCase(), pattern: new RegExp(`^${source}$`) };
}

export class OrderBridge {
  baseUrl = "";
  readonly requests: RecordedRequest[] = [];
  readonly orders = new Map<string, BridgeOrder>();
  readonly devices = new Map<string, Device>();
  readonly listings: Record<string, unknown[]>;
  platforms: unknown[];
  /** Each listing's settings by "venue/platform", as `PUT …/settings` leaves them. */
  readonly listingSettings = new Map<string, Record<string, unknown>>();
  /** The deductions that `GET …/adjustments` answers, by "venue/platform". */
  readonly adjustments = new Map<string, unknown[]>();
  /** The platform credentials stored per "venue/platform"; the secrets stay here. */
  readonly credentials = new Map<string, Record<string, unknown>>();
  readonly catalogs: Record<string, ListingCatalog>;
  private readonly priceLags = new Map<string, { sku: string; price: number; reads: number }[]>();
  /** While false the streams leave "ping" unanswered. */
  answersPings = true;
  /** While false an authenticated stream is not told `connection.state` connected; the test sends it. */
  announcesConnection = true;

  private readonly venues = new Map<string, Venue>();
  private readonly keys = new Map<string, { venues: string[]; used: boolean }>();
  private readonly sessions = new Map<string, SessionState>();
  private readonly refreshTokens = new Map<string, string>();
  private readonly scripts: Script[] = [];
  private readonly streams = new Set<StreamHandle & { socket: WebSocket }>();
  private readonly waiting: { venueId: string; found: (stream: StreamHandle) => void }[] = [];
  private readonly unclaimed: StreamHandle[] = [];
  private readonly held = new Set<ServerResponse>();
  private readonly routes: Route[];
  private readonly server = createServer((request, response) => void this.serve(request, response));
  private readonly sockets = new WebSocketServer({ noServer: true });

  constructor(private readonly options: OrderBridgeOptions = {}) {
    for (const venue of options.venues ?? []) this.venues.set(venue.venueId, venue);
    this.listings = options.listings ?? {};
    this.platforms = options.platforms ?? [];
    this.catalogs = options.catalogs ?? {};
    this.routes = this.declareRoutes();
    this.server.on("upgrade", (request, socket, head) => {
      const url = new URL(request.url ?? "/", "http://bridge");
      if (url.pathname !== "/ws") return socket.destroy();
      this.sockets.handleUpgrade(request, socket, head, (ws) =>
        this.attach(ws, url.searchParams.get("venueId")),
      );
    });
  }

  now(): number {
    return this.options.now?.() ?? Date.now();
  }

  async start(): Promise<this> {
    await once(this.server.listen(0, "127.0.0.1"), "listening");
    this.baseUrl = `http://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
    return this;
  }

  async stop(): Promise<void> {
    for (const stream of this.streams) stream.socket.terminate();
    for (const response of this.held) response.destroy();
    this.sockets.close();
    this.server.closeAllConnections();
    await new Promise((closed) => this.server.close(closed));
  }

  // ---- set-up

  addVenue(venue: Venue): void {
    this.venues.set(venue.venueId, venue);
  }

  /** A one-time key that enrolls a device for these venues. */
  issueEnrollmentKey(venues: string[]): string {
    const key = `enr_${randomBytes(9).toString("hex")}`;
    this.keys.set(key, { venues, used: false });
    return key;
  }

  /** A device enrolled already, as if its key had been used. */
  enrollDevice(venues: string[]): { deviceId: string; deviceSecret: string } {
    const device: Device = {
      deviceId: `dev_${randomBytes(6).toString("hex")}`,
      deviceSecret: `sec_${randomBytes(18).toString("hex")}`,
      venues,
      refused: false,
    };
    this.devices.set(device.deviceId, device);
    return { deviceId: device.deviceId, deviceSecret: device.deviceSecret };
  }

  /** From now on the device's credential is refused, and its sessions with it. */
  refuseDevice(deviceId: string): void {
    const device = this.devices.get(deviceId);
    if (device) device.refused = true;
  }

  /** Takes a venue away from a device: what it asks of that venue is out of scope. */
  unscope(deviceId: string, venueId: string): void {
    const device = this.devices.get(deviceId);
    if (device) device.venues = device.venues.filter((venue) => venue !== venueId);
  }

  /** Every session token issued so far has expired; refresh tokens still work. */
  expireSessions(): void {
    for (const session of this.sessions.values()) session.expiresAtMs = 0;
  }

  /** Refresh tokens no longer work either, so only the credential gets a session. */
  forgetRefreshTokens(): void {
    this.refreshTokens.clear();
  }

  addOrder(order: BridgeOrder): BridgeOrder {
    this.orders.set(order.id, order);
    return order;
  }

  /** An order the platform has just sent: kept, and announced to the venue's streams. */
  placeOrder(order: BridgeOrder): BridgeOrder {
    this.addOrder(order);
    this.broadcast(order.venueId, orderCreated(order, this.time()));
    return order;
  }

  /** Changes an order as the platform would (a courier assigned, say), and tells the venue's streams. */
  updateOrder(
    id: string,
    state: OrderState,
    reason?: string,
    changes: Record<string, unknown> = {},
  ): BridgeOrder {
    const order = this.orders.get(id);
    if (!order) throw new Error(`the bridge holds no order ${id}`);
    return this.changeState(order, state, reason, changes);
  }

  // ---- scripting

  /**
   * The next request that matches ("POST /delivery/orders/:id/accept", "* /delivery/*") gets this answer in place
   * of its own. Scripts are used once, in the order given.
   */
  answerNext(route: string, answer: Answer): void {
    this.scripts.push({ ...patternOf(route), answer });
  }

  requestsTo(route: string): RecordedRequest[] {
    const { method, pattern } = patternOf(route);
    return this.requests.filter((request) => this.matches(method, pattern, request));
  }

  /** The venue's next authenticated stream: the oldest that no test has taken yet, or the next to come. */
  nextStream(venueId: string): Promise<StreamHandle> {
    const index = this.unclaimed.findIndex((stream) => stream.venueId === venueId);
    const ready = index < 0 ? undefined : this.unclaimed.splice(index, 1)[0];
    return ready ? Promise.resolve(ready) : new Promise((found) => this.waiting.push({ venueId, found }));
  }

  /** Sends a frame to every authenticated stream of the venue. */
  broadcast(venueId: string, frame: unknown): void {
    for (const stream of this.streams) if (stream.venueId === venueId) stream.send(frame);
  }

  openStreams(venueId?: string): StreamHandle[] {
    return [...this.streams].filter((stream) => venueId === undefined || stream.venueId === venueId);
  }

  // ---- HTTP

  private async serve(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const chunks: Buffer[] = [];
    for await (const chunk of request) chunks.push(chunk as Buffer);
    const bytes = Buffer.concat(chunks);
    const url = new URL(request.url ?? "/", "http://bridge");
    const headers: Record<string, string> = {};
    for (const [name, value] of Object.entries(request.headers)) {
      if (value !== undefined) headers[name.toLowerCase()] = Array.isArray(value) ? value.join(", ") : value;
    }
    const recorded: RecordedRequest = {
      method: request.method ?? "GET",
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      headers,
      body: bodyOf(bytes, headers["content-type"]),
      bytes,
    };
    this.requests.push(recorded);

    const script = this.takeScript(recorded);
    if (script?.hang) {
      this.held.add(response);
      response.on("close", () => this.held.delete(response));
      return;
    }
    // A script that names neither a status nor a body only holds the bridge's own answer back.
    const own = !script || (script.status === undefined && script.body === undefined);
    const [status, body] = own ? this.route(recorded) : [script.status ?? 200, script.body];
    const delay = script?.delayMs ?? 0;
    if (delay > 0) {
      this.held.add(response);
      await new Promise((waited) => setTimeout(waited, delay));
      this.held.delete(response);
      if (response.destroyed) return;
    }
    recorded.status = status;
    const text = body === undefined ? "" : typeof body === "string" ? body : JSON.stringify(body);
    response.writeHead(status, {
      ...(text !== "" && { "content-type": "application/json" }),
      ...script?.headers,
    });
    response.end(text);
  }

  private matches(method: string, pattern: RegExp, request: RecordedRequest): boolean {
    return (method === "*" || method === request.method) && pattern.test(request.path);
  }

  private takeScript(request: RecordedRequest): Answer | undefined {
    const index = this.scripts.findIndex(({ method, pattern }) => this.matches(method, pattern, request));
    return index < 0 ? undefined : this.scripts.splice(index, 1)[0]?.answer;
  }

  private route(request: RecordedRequest): Reply {
    for (const route of this.routes) {
      if (route.method !== request.method) continue;
      const match = route.pattern.exec(request.path);
      if (!match) continue;
      const params = match.slice(1).map((part) => decodeURIComponent(part));
      return route.handle({ request, params, device: undefined, session: undefined });
    }
    return failure(404, "not_found", `no route ${request.method} ${request.path}`);
  }

  private declareRoutes(): Route[] {
    const open = (route: string, handle: (context: Context) => Reply): Route => ({
      ...patternOf(route),
      handle,
    });
    // Routes behind a session; `venueOf` names the venue the request is about, which the session must reach.
    const authed = (
      route: string,
      handle: (context: Context) => Reply,
      venueOf?: (context: Context) => string | undefined,
    ): Route =>
      open(route, (context) => {
        const session = this.sessionOf(context.request);
        if ("refused" in session) return session.refused;
        const device = this.devices.get(session.deviceId);
        if (!device) return failure(401, "unauthorized", "unknown device");
        const full = { ...context, session, device };
        const venueId = venueOf?.(full);
        if (venueId !== undefined) {
          const refused = this.outOfScope(session, device, venueId);
          if (refused) return refused;
        }
        return handle(full);
      });
    const orderVenue = ({ params }: Context) => this.orders.get(params[0] ?? "")?.venueId;

    return [
      open("GET /delivery/health", () => [
        200,
        { ok: true, service: "delivery", contractVersion: this.options.contractVersion ?? "2024-11" },
      ]),
      open("POST /delivery/auth/enroll", ({ request }) => this.enroll(request.body)),
      open("POST /delivery/auth/token", ({ request }) => this.token(request.body)),
      open("POST /delivery/auth/refresh", ({ request }) => this.refresh(request.body)),
      authed(
        "GET /delivery/orders",
        ({ request }) => this.listOrders(request.query),
        ({ request }) => request.query.venueId ?? "",
      ),
      authed(
        "GET /delivery/orders/:id",
        ({ params }) => this.withOrder(params[0], (order) => [200, { order, serverTime: this.time() }]),
        orderVenue,
      ),
      authed(
        "POST /delivery/orders/:id/accept",
        ({ params, request }) => this.withOrder(params[0], (order) => this.accept(order, request.body)),
        orderVenue,
      ),
      authed(
        "POST /delivery/orders/:id/reject",
        ({ params, request }) =>
          this.withOrder(params[0], (order) => this.end(order, "rejected", request.body)),
        orderVenue,
      ),
      authed(
        "POST /delivery/orders/:id/cancel",
        ({ params, request }) =>
          this.withOrder(params[0], (order) => this.end(order, "cancelled", request.body)),
        orderVenue,
      ),
      authed(
        "POST /delivery/orders/:id/ready-soon",
        ({ params }) => this.withOrder(params[0], (order) => this.readySoon(order)),
        orderVenue,
      ),
      authed(
        "POST /delivery/orders/:id/status",
        ({ params, request }) => this.withOrder(params[0], (order) => this.setStatus(order, request.body)),
        orderVenue,
      ),
      authed(
        "POST /delivery/orders/:id/refresh",
        ({ params }) => this.withOrder(params[0], (order) => this.refreshOrder(order)),
        orderVenue,
      ),
      authed("GET /delivery/venues", ({ device }) => [
        200,
        { venues: (device?.venues ?? []).map((venueId) => this.venues.get(venueId) ?? { venueId }) },
      ]),
      authed(
        "GET /delivery/venues/:venueId/platforms",
        ({ params }) => [200, { platforms: this.listings[params[0] ?? ""] ?? [] }],
        ({ params }) => params[0],
      ),
      authed("GET /delivery/platforms", () => [200, { platforms: this.platforms }]),
      authed(
        "PUT /delivery/venues/:venueId/platforms/:platform/status",
        ({ request }) => storeStatus(request.body, this.time()),
        ({ params }) => params[0],
      ),
      authed(
        "GET /delivery/venues/:venueId/platforms/:platform/settings",
        ({ params }) => [200, { settings: this.settingsOf(params) }],
        ({ params }) => params[0],
      ),
      authed(
        "PUT /delivery/venues/:venueId/platforms/:platform/settings",
        ({ params, request }) => {
          const settings = { ...this.settingsOf(params) };
          for (const [key, value] of Object.entries(fields(request.body))) {
            if (value === null) delete settings[key];
            else settings[key] = value;
          }
          this.listingSettings.set(`${params[0]}/${params[1]}`, settings);
          return [200, { settings }];
        },
        ({ params }) => params[0],
      ),
      authed(
        "PUT /delivery/venues/:venueId/platforms/:platform/opening-times",
        ({ request }) => openingTimes(request.body, this.time()),
        ({ params }) => params[0],
      ),
      authed(
        "PUT /delivery/venues/:venueId/platforms/:platform/credentials",
        ({ params, request }) => {
          const { credentials, externalIds } = fields(request.body);
          if (Object.keys(fields(credentials)).length === 0)
            return failure(400, "validation", "credentials must not be empty");
          this.credentials.set(`${params[0]}/${params[1]}`, { credentials, externalIds });
          return [200, { stored: true, check: { ok: true }, idsCheck: { ok: true } }];
        },
        ({ params }) => params[0],
      ),
      authed(
        "DELETE /delivery/venues/:venueId/platforms/:platform/credentials",
        ({ params }) => {
          this.credentials.delete(`${params[0]}/${params[1]}`);
          return [200, { removed: true }];
        },
        ({ params }) => params[0],
      ),
      authed(
        "GET /delivery/venues/:venueId/platforms/:platform/adjustments",
        ({ params }) => [
          200,
          { adjustments: this.adjustments.get(`${params[0]}/${params[1]}`) ?? [], asOf: this.time() },
        ],
        ({ params }) => params[0],
      ),
      authed(
        "PUT /delivery/venues/:venueId/platforms/:platform/pace",
        ({ request }) => pace(request.body),
        ({ params }) => params[0],
      ),
      authed(
        "POST /delivery/venues/:venueId/platforms/:platform/sync",
        () => [200, { ok: true }],
        ({ params }) => params[0],
      ),
      ...this.catalogRoutes(authed),
    ];
  }

  private settingsOf(params: string[]): Record<string, unknown> {
    return this.listingSettings.get(`${params[0]}/${params[1]}`) ?? { enabled: true, sandbox: false };
  }

  // ---- catalogs

  private catalogRoutes(
    authed: (
      route: string,
      handle: (context: Context) => Reply,
      venueOf?: (context: Context) => string,
    ) => Route,
  ): Route[] {
    const venue = ({ params }: Context) => params[0] ?? "";
    const listing = (handle: (catalog: ListingCatalog, context: Context) => Reply) => (context: Context) => {
      const key = `${decodeURIComponent(context.params[0] ?? "")}/${decodeURIComponent(context.params[1] ?? "")}`;
      const catalog = this.catalogs[key];
      return catalog ? handle(catalog, context) : failure(404, "not_found", `no catalog for ${key}`);
    };
    const base = "/delivery/venues/:venueId/platforms/:platform";
    return [
      authed(
        `GET ${base}/menu`,
        listing((catalog, { request, params }) => this.menuPage(catalog, params, request.query)),
        venue,
      ),
      authed(
        `GET ${base}/categories`,
        listing((catalog) => [
          200,
          { categories: catalog.categories ?? [], fetchedAt: new Date(this.now()).toISOString() },
        ]),
        venue,
      ),
      authed(
        `GET ${base}/mappings`,
        listing((catalog) => [200, { mappings: catalog.mappings ?? [] }]),
        venue,
      ),
      authed(
        `PUT ${base}/mappings/:sku`,
        listing((catalog, { params, request }) => {
          const sku = decodeURIComponent(params[2] ?? "");
          const { posVariantId } = fields(request.body);
          if (typeof posVariantId !== "string") return failure(400, "validation", "posVariantId is required");
          catalog.mappings = [
            ...(catalog.mappings ?? []).filter((m) => m.externalItemId !== sku),
            { externalItemId: sku, posVariantId },
          ];
          return [200, { stored: true }];
        }),
        venue,
      ),
      authed(
        `DELETE ${base}/mappings/:sku`,
        listing((catalog, { params }) => {
          const sku = decodeURIComponent(params[2] ?? "");
          catalog.mappings = (catalog.mappings ?? []).filter((m) => m.externalItemId !== sku);
          return [200, { removed: true }];
        }),
        venue,
      ),
      authed(
        `POST ${base}/reconcile`,
        listing((catalog, { request }) => [200, reconcileOf(catalog, request.body)]),
        venue,
      ),
      authed(
        `POST ${base}/reconcile/apply`,
        listing((catalog, { request }) => {
          const matched = asRecords(fields(fields(request.body).report).matched);
          for (const match of matched) {
            const sku = String(match.externalItemId ?? match.sku);
            catalog.mappings = [
              ...(catalog.mappings ?? []).filter((m) => m.externalItemId !== sku),
              { externalItemId: sku, posVariantId: String(match.posVariantId ?? match.sku) },
            ];
          }
          return [200, { applied: matched.length, skipped: 0 }];
        }),
        venue,
      ),
      authed(
        `POST ${base}/publish`,
        listing((catalog, { request }) => {
          const items = asRecords(fields(request.body).posItems);
          const same = JSON.stringify(items) === JSON.stringify(catalog.published);
          catalog.published = items;
          if (same) return [200, { pushed: false, summary: { unchanged: items.length } }];
          return [
            200,
            { pushed: true, ...(catalog.publishAsJob && { jobRef: `job-${this.requests.length}` }) },
          ];
        }),
        venue,
      ),
      authed(
        `POST ${base}/menu`,
        listing((catalog, { request }) => {
          const ops = asRecords(fields(request.body).ops);
          if (ops.length === 0) return failure(400, "validation", "ops must not be empty");
          catalog.menuOps = [...(catalog.menuOps ?? []), ...ops];
          return [200, { applied: ops.length }];
        }),
        venue,
      ),
      authed(
        "PUT /delivery/venues/:venueId/photos",
        ({ request, params }) => {
          const type = request.headers["content-type"];
          if (type !== "image/jpeg" && type !== "image/png")
            return failure(415, "validation", "JPEG or PNG only");
          if (request.bytes.length > MOST_PHOTO_BYTES)
            return failure(413, "validation", "a picture is at most 10 MiB");
          const url = `${this.baseUrl}/photos/${params[0]}/${this.requests.length}`;
          return [200, { url, expiresAt: new Date(this.now() + 30 * 60_000).toISOString() }];
        },
        venue,
      ),
      authed(
        `PUT ${base}/catalog`,
        listing((catalog, { params, request }) => this.editCatalog(catalog, params, request.body)),
        venue,
      ),
    ];
  }

  private menuPage(catalog: ListingCatalog, params: string[], query: Record<string, string>): Reply {
    const lags = this.priceLags.get(params.join("/")) ?? [];
    for (const lag of lags) lag.reads -= 1;
    const items = catalog.items.map((item) => {
      const lag = lags.find((each) => each.sku === item.sku);
      return lag && lag.reads >= 0 ? { ...item, price: lag.price } : item;
    });
    const pageSize = catalog.pageSize ?? (Number(query.pageSize) || items.length || 1);
    const totalPages = Math.max(1, Math.ceil(items.length / pageSize));
    const page = Math.max(1, Number(query.page) || 1);
    return [
      200,
      {
        items: items.slice((page - 1) * pageSize, page * pageSize),
        page,
        totalPages,
        fetchedAt: new Date(this.now()).toISOString(),
      },
    ];
  }

  private editCatalog(catalog: ListingCatalog, params: string[], body: unknown): Reply {
    const items = fields(body).items;
    if (!Array.isArray(items) || items.length === 0)
      return failure(400, "validation", "items must not be empty");
    for (const raw of items) {
      const edit = fields(raw);
      const item = catalog.items.find((each) => each.sku === edit.sku);
      if (!item) return failure(404, "not_found", `no item ${String(edit.sku)}`);
      if (edit.priceMinor !== undefined) {
        if (!wholeWithin(edit.priceMinor, 0, Number.MAX_SAFE_INTEGER))
          return failure(400, "validation", "priceMinor must be ≥ 0");
        const key = params.join("/");
        const old = item.price as number;
        item.price = edit.priceMinor;
        const lags = this.priceLags.get(key) ?? [];
        if ((catalog.priceLagReads ?? 0) > 0)
          lags.push({ sku: String(edit.sku), price: old, reads: catalog.priceLagReads ?? 0 });
        this.priceLags.set(key, lags);
      }
      if (edit.active !== undefined) item.available = edit.active === true;
      if (edit.availability !== undefined) {
        item.available = edit.availability === "available";
        item.availabilitySent =
          edit.availability === "available"
            ? undefined
            : { state: edit.availability, until: edit.availableAt };
      }
    }
    return [200, { edited: items.length }];
  }

  // ---- sessions

  private enroll(body: unknown): Reply {
    const { enrollmentKey, deviceName } = fields(body);
    if (typeof enrollmentKey !== "string" || enrollmentKey === "") {
      return failure(400, "validation", "enrollmentKey is required");
    }
    if (typeof deviceName !== "string" || deviceName === "")
      return failure(400, "validation", "deviceName is required");
    const key = this.keys.get(enrollmentKey);
    if (!key) return failure(401, "unauthorized", "unknown enrollment key");
    if (key.used) return failure(401, "unauthorized", "enrollment key already used");
    key.used = true;
    const device = this.enrollDevice(key.venues);
    return [
      200,
      {
        ...device,
        venues: key.venues.map((venueId) => this.venues.get(venueId) ?? { venueId }),
        ...(this.options.locationId && { locationId: this.options.locationId }),
      },
    ];
  }

  private token(body: unknown): Reply {
    const { deviceId, deviceSecret } = fields(body);
    if (typeof deviceId !== "string" || typeof deviceSecret !== "string") {
      return failure(400, "validation", "deviceId and deviceSecret are required");
    }
    const device = this.devices.get(deviceId);
    if (!device || device.deviceSecret !== deviceSecret)
      return failure(401, "unauthorized", "invalid device credential");
    if (device.refused) return failure(401, "unauthorized", "device credential revoked");
    return [200, this.issueSession(device)];
  }

  private refresh(body: unknown): Reply {
    const { refreshToken } = fields(body);
    if (typeof refreshToken !== "string") return failure(400, "validation", "refreshToken is required");
    const deviceId = this.refreshTokens.get(refreshToken);
    const device = deviceId === undefined ? undefined : this.devices.get(deviceId);
    if (!device) return failure(401, "unauthorized", "invalid refresh token");
    this.refreshTokens.delete(refreshToken);
    if (device.refused) return failure(401, "unauthorized", "device credential revoked");
    return [200, this.issueSession(device)];
  }

  private issueSession(device: Device): Session {
    const expiresAtMs = this.now() + (this.options.sessionLifetimeMs ?? 15 * 60_000);
    const session: SessionState = {
      sessionToken: `tok_${randomBytes(12).toString("hex")}`,
      refreshToken: `ref_${randomBytes(12).toString("hex")}`,
      expiresAt: new Date(expiresAtMs).toISOString(),
      // A device of one venue gets a session of that venue alone.
      ...(device.venues.length === 1 && { venueId: device.venues[0] }),
      ...(this.options.locationId && { locationId: this.options.locationId }),
      ...(this.options.org && { org: this.options.org }),
      deviceId: device.deviceId,
      expiresAtMs,
    };
    this.sessions.set(session.sessionToken, session);
    this.refreshTokens.set(session.refreshToken, device.deviceId);
    const { deviceId: _, expiresAtMs: __, ...answer } = session;
    return answer;
  }

  private sessionOf(request: RecordedRequest): SessionState | { refused: Reply } {
    const header = request.headers.authorization ?? "";
    if (!header.startsWith("Bearer "))
      return { refused: failure(401, "unauthorized", "missing session token") };
    return this.sessionFor(header.slice("Bearer ".length));
  }

  private sessionFor(token: string): SessionState | { refused: Reply } {
    const session = this.sessions.get(token);
    if (!session) return { refused: failure(401, "unauthorized", "invalid session token") };
    if (session.expiresAtMs <= this.now())
      return { refused: failure(401, "unauthorized", "session expired") };
    if (this.devices.get(session.deviceId)?.refused) {
      return { refused: failure(401, "unauthorized", "device credential revoked") };
    }
    return session;
  }

  private outOfScope(session: SessionState, device: Device, venueId: string): Reply | undefined {
    if (venueId === "") return failure(400, "validation", "venueId is required");
    if (session.venueId !== undefined && session.venueId !== venueId) {
      return failure(401, "unauthorized", "session is scoped to another venue");
    }
    if (!device.venues.includes(venueId))
      return failure(403, "venue_out_of_scope", "venue is not in this device's scope");
    return undefined;
  }

  // ---- orders

  private time(): string {
    return new Date(this.now()).toISOString();
  }

  private listOrders(query: Record<string, string>): Reply {
    const { venueId, state, updatedSince } = query;
    if (state !== undefined && !STATES.includes(state as OrderState))
      return failure(400, "validation", "unknown state");
    const since = updatedSince === undefined ? undefined : Date.parse(updatedSince);
    if (since !== undefined && Number.isNaN(since))
      return failure(400, "validation", "updatedSince is no date-time");
    const orders = [...this.orders.values()].filter(
      (order) =>
        order.venueId === venueId &&
        (state === undefined || order.state === state) &&
        (since === undefined || Date.parse(String(order.updatedAt ?? order.placedAt)) >= since),
    );
    return [200, { orders: orders.map(withoutBookkeeping), serverTime: this.time(), through: this.time() }];
  }

  private withOrder(id: string | undefined, handle: (order: BridgeOrder) => Reply): Reply {
    const order = this.orders.get(id ?? "");
    return order ? handle(order) : failure(404, "not_found", "order not found");
  }

  private accept(order: BridgeOrder, body: unknown): Reply {
    const { prepTimeMinutes } = fields(body);
    if (
      prepTimeMinutes !== undefined &&
      !(Number.isInteger(prepTimeMinutes) && (prepTimeMinutes as number) > 0)
    ) {
      return failure(400, "validation", "prepTimeMinutes must be a positive whole number");
    }
    if (order.state !== "pending") return failure(409, "conflict", `order is ${order.state}`);
    const changes = prepTimeMinutes === undefined ? {} : { prepTimeMinutes };
    const accepted = this.changeState(order, "accepted", undefined, changes);
    const items = Array.isArray(accepted.items) ? (accepted.items as Record<string, unknown>[]) : [];
    const note = fields(accepted.customer).note;
    const kitchenTicket = {
      platform: accepted.platform,
      orderRef: accepted.displayCode ?? accepted.externalId,
      placedAt: accepted.placedAt,
      items: items.map((item) => ({
        name: item.name,
        quantity: item.quantity,
        ...(typeof item.notes === "string" && { notes: item.notes }),
        modifiers: (Array.isArray(item.modifiers) ? item.modifiers : []).map(
          (modifier) => fields(modifier).name,
        ),
      })),
      ...(typeof note === "string" && { customerNote: note }),
    };
    return [200, { order: withoutBookkeeping(accepted), kitchenTicket }];
  }

  private end(order: BridgeOrder, state: "rejected" | "cancelled", body: unknown): Reply {
    const { reason } = fields(body);
    if (typeof reason !== "string" || reason.trim() === "")
      return failure(400, "validation", "reason is required");
    if (state === "rejected" && order.state !== "pending")
      return failure(409, "conflict", `order is ${order.state}`);
    if (FINAL.includes(order.state)) return failure(409, "conflict", `order is ${order.state}`);
    return [200, { order: withoutBookkeeping(this.changeState(order, state, reason)) }];
  }

  private readySoon(order: BridgeOrder): Reply {
    if (FINAL.includes(order.state) || order.state === "pending")
      return failure(409, "conflict", `order is ${order.state}`);
    order.readySoonAt = this.time();
    return [200, { order: withoutBookkeeping(order) }];
  }

  private setStatus(order: BridgeOrder, body: unknown): Reply {
    const { state, picked } = fields(body);
    if (!SETTABLE.includes(state as OrderState)) return failure(400, "validation", "state is not one to set");
    if (picked !== undefined) {
      const problem = pickedProblem(picked);
      if (problem) return failure(400, "validation", problem);
    }
    if (FINAL.includes(order.state) || order.state === "pending")
      return failure(409, "conflict", `order is ${order.state}`);
    return [
      200,
      {
        order: withoutBookkeeping(
          this.changeState(order, state as OrderState, undefined, picked === undefined ? {} : { picked }),
        ),
      },
    ];
  }

  private refreshOrder(order: BridgeOrder): Reply {
    if (!ORDER_READ.has(order.platform))
      return failure(400, "unsupported", `${order.platform} offers no order read`);
    return [200, { order: withoutBookkeeping(order), fetchedAt: this.time() }];
  }

  private changeState(
    order: BridgeOrder,
    state: OrderState,
    reason: string | undefined,
    changes: Record<string, unknown> = {},
  ): BridgeOrder {
    const at = this.time();
    const history = Array.isArray(order.stateHistory) ? order.stateHistory : [];
    Object.assign(order, changes, {
      state,
      updatedAt: at,
      stateHistory: [...history, { state, at }],
      ...(reason !== undefined && { stateReason: reason }),
    });
    this.broadcast(order.venueId, orderUpdated(order, state, reason, at));
    return order;
  }

  // ---- streams

  private attach(socket: WebSocket, venueId: string | null): void {
    let authenticated: (StreamHandle & { socket: WebSocket }) | undefined;
    const received: string[] = [];
    socket.on("message", (data, isBinary) => {
      const text = isBinary ? "" : data.toString();
      if (authenticated) {
        received.push(text);
        if (text === "ping" && this.answersPings) socket.send("pong");
        return;
      }
      const { type, sessionToken } = fields(safeJson(text));
      if (type !== "auth" || typeof sessionToken !== "string") return socket.close(4401, "auth expected");
      const session = this.sessionFor(sessionToken);
      if ("refused" in session) return socket.close(4401, "session refused");
      const device = this.devices.get(session.deviceId);
      const scoped = venueId !== null && device !== undefined && !this.outOfScope(session, device, venueId);
      if (!scoped) return socket.close(4403, "venue_out_of_scope");
      authenticated = this.handleOf(socket, venueId, session.deviceId, received);
      this.streams.add(authenticated);
      if (this.announcesConnection)
        authenticated.send({ type: "connection.state", venueId, connected: true });
      const index = this.waiting.findIndex((waiter) => waiter.venueId === venueId);
      if (index >= 0) this.waiting.splice(index, 1)[0]?.found(authenticated);
      else this.unclaimed.push(authenticated);
    });
  }

  private handleOf(socket: WebSocket, venueId: string, deviceId: string, received: string[]) {
    const closed = new Promise<void>((ended) => socket.once("close", () => ended()));
    const handle = {
      socket,
      venueId,
      deviceId,
      received,
      closed,
      send: (frame: unknown) => {
        if (socket.readyState === socket.OPEN)
          socket.send(typeof frame === "string" ? frame : JSON.stringify(frame));
      },
      close: (code: number, reason?: string) => {
        if (code === 1006) socket.terminate();
        else socket.close(code, reason);
      },
    };
    void closed.then(() => this.streams.delete(handle));
    return handle;
  }
}

export async function startOrderBridge(options: OrderBridgeOptions = {}): Promise<OrderBridge> {
  return new OrderBridge(options).start();
}

// ---- orders and frames, as a bridge would send them

const SECOND = 1000;
const MINUTE = 60 * SECOND;

/** A new order waiting for the venue's answer. */
export function newOrder(overrides: Partial<BridgeOrder> & { venueId: string }): BridgeOrder {
  const placedAt = Date.now();
  const id = randomUUID();
  return {
    id,
    platform: "wolt",
    externalId: `ext-${id.slice(0, 8)}`,
    displayCode: id.slice(0, 4).toUpperCase(),
    state: "pending",
    placedAt: new Date(placedAt).toISOString(),
    acceptDeadline: new Date(placedAt + 8 * MINUTE).toISOString(),
    isPreOrder: false,
    paymentType: "prepaid",
    fulfillment: "platform_delivery",
    customer: { name: "Mia K.", phone: "+372 5555 0101", note: "Ring twice" },
    items: [
      {
        externalId: "line-1",
        sku: "margherita",
        name: "Margherita",
        quantity: 2,
        unitPrice: 950,
        modifiers: [{ externalId: "mod-1", name: "Extra basil", price: 50 }],
        notes: "Well done",
        mappedVariantId: "item-margherita",
      },
    ],
    totals: { itemsTotal: 2000, fees: 290, grandTotal: 2290, currency: "EUR" },
    stateHistory: [{ state: "pending", at: new Date(placedAt).toISOString() }],
    raw: { source: "stand-in" },
    ...overrides,
  };
}

/** An order the platform accepted on the venue's behalf. */
export function acceptedOrder(overrides: Partial<BridgeOrder> & { venueId: string }): BridgeOrder {
  const { acceptDeadline: _, ...order } = newOrder({ state: "accepted", ...overrides });
  return order as BridgeOrder;
}

/** An order placed for later. */
export function preOrder(overrides: Partial<BridgeOrder> & { venueId: string }): BridgeOrder {
  const scheduledFor = new Date(Date.now() + 3 * 60 * MINUTE).toISOString();
  return newOrder({ isPreOrder: true, scheduledFor, readyBy: scheduledFor, ...overrides });
}

/** A shop's order: packed goods with barcodes, one of them sold by weight. */
export function storeOrder(overrides: Partial<BridgeOrder> & { venueId: string }): BridgeOrder {
  return newOrder({
    platform: "bolt",
    fulfillment: "platform_delivery",
    items: [
      {
        externalId: "line-1",
        sku: "milk-1l",
        name: "Milk 1 l",
        quantity: 2,
        unitPrice: 129,
        modifiers: [],
        gtin: "4740012345678",
        mappedVariantId: "item-milk",
      },
      {
        externalId: "line-2",
        name: "Gouda",
        quantity: 1,
        unitPrice: 420,
        modifiers: [],
        gtin: "2012345000004",
        weightGrams: 300,
        measure: { quantity: 300, unit: "g" },
        mappedVariantId: null,
      },
    ],
    totals: { itemsTotal: 678, grandTotal: 678, currency: "EUR" },
    ...overrides,
  });
}

export function orderCreated(order: BridgeOrder, serverTime = new Date().toISOString()) {
  return { type: "order.created", venueId: order.venueId, order: withoutBookkeeping(order), serverTime };
}

export function orderUpdated(
  order: Pick<BridgeOrder, "id" | "venueId">,
  state: OrderState,
  reason?: string,
  serverTime = new Date().toISOString(),
) {
  return {
    type: "order.updated",
    venueId: order.venueId,
    orderId: order.id,
    state,
    ...(reason !== undefined && { reason }),
    serverTime,
  };
}

export function connectionState(venueId: string, connected: boolean) {
  return { type: "connection.state", venueId, connected };
}

export function syncStatus(
  venueId: string,
  platform: string,
  phase: string,
  extra: Record<string, unknown> = {},
) {
  return { type: "sync.status", venueId, platform, phase, ...extra, serverTime: new Date().toISOString() };
}

export function venueAlert(
  venueId: string,
  platform: string,
  kind: string,
  status: string,
  extra: Record<string, unknown> = {},
) {
  const now = new Date().toISOString();
  return { type: "venue.alert", venueId, platform, kind, status, detectedAt: now, ...extra, serverTime: now };
}

export function settlementAdjustment(
  venueId: string,
  platform: string,
  adjustment: Record<string, unknown> = {},
) {
  const now = new Date().toISOString();
  return {
    type: "settlement.adjustment",
    venueId,
    platform,
    adjustment: {
      id: randomUUID(),
      platform,
      orderExternalId: "ext-1",
      at: now,
      amountMinor: -350,
      currency: "EUR",
      description: "Missing item refunded",
      reasons: [{ key: "missing_item", description: "Customer reported a missing item" }],
      receivedAt: now,
      ...adjustment,
    },
    serverTime: now,
  };
}

// ---- helpers

function asRecords(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value) ? value.map(fields) : [];
}

/** Matches by identical sku or barcode, one to one, as the bridge's reconciliation does at its simplest. */
function reconcileOf(catalog: ListingCatalog, body: unknown) {
  const { platformItems, posItems } = fields(body);
  const platform = asRecords(platformItems);
  const pos = asRecords(posItems);
  const matched: Record<string, unknown>[] = [];
  for (const item of platform) {
    const bySku = pos.find((each) => each.sku === item.sku);
    const byGtin = item.gtin ? pos.find((each) => fields(each.posRef).gtin === item.gtin) : undefined;
    const found = byGtin ?? bySku;
    if (found)
      matched.push({
        sku: found.sku,
        posVariantId: found.sku,
        externalItemId: item.externalItemId,
        matchedBy: byGtin ? "gtin" : "sku",
        posName: found.name,
        platformName: item.name,
      });
  }
  const matchedPlatform = new Set(matched.map((match) => match.externalItemId));
  const matchedPos = new Set(matched.map((match) => match.sku));
  return {
    matched,
    platformOnly: platform
      .filter((item) => !matchedPlatform.has(item.externalItemId))
      .map((item) => ({ sku: item.sku, name: item.name, suggestions: [] })),
    posOnly: pos
      .filter((item) => !matchedPos.has(item.sku))
      .map((item) => ({ sku: item.sku, name: item.name })),
    priceConflicts: [],
    counts: { matched: matched.length, catalog: catalog.items.length },
  };
}

function fields(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};
}

function safeJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function bodyOf(bytes: Buffer, contentType: string | undefined): unknown {
  if (bytes.length === 0) return undefined;
  if (
    contentType !== undefined &&
    !contentType.startsWith("application/json") &&
    !contentType.startsWith("text/")
  ) {
    return undefined;
  }
  const text = bytes.toString("utf8");
  return safeJson(text) ?? text;
}

/** The bridge keeps when an order last changed; it is not part of the order it sends. */
function withoutBookkeeping(order: BridgeOrder): BridgeOrder {
  const { updatedAt: _, prepTimeMinutes: __, picked: ___, ...sent } = order;
  return sent as BridgeOrder;
}

const isText = (value: unknown, min = 0) => typeof value === "string" && value.length >= min;
const isWhole = (value: unknown, min: number) => Number.isInteger(value) && (value as number) >= min;

function pickedProblem(picked: unknown): string | undefined {
  if (!Array.isArray(picked)) return "picked must be a list";
  for (const [index, entry] of picked.entries()) {
    const { externalId, amount, replacement, measure } = fields(entry);
    if (!isText(externalId, 1)) return `picked[${index}].externalId is required`;
    if (!isWhole(amount, 0)) return `picked[${index}].amount must be a whole number ≥ 0`;
    if (replacement !== undefined) {
      const { sku, name, quantity, unitPriceMinor } = fields(replacement);
      if (
        !isText(sku, 1) ||
        (name !== undefined && !isText(name)) ||
        !isWhole(quantity, 1) ||
        !isWhole(unitPriceMinor, 0)
      ) {
        return `picked[${index}].replacement is malformed`;
      }
    }
    if (measure !== undefined) {
      const { quantity, unit } = fields(measure);
      if (
        typeof quantity !== "number" ||
        !(quantity > 0) ||
        !["g", "kg", "ml", "l"].includes(unit as string)
      ) {
        return `picked[${index}].measure is malformed`;
      }
    }
  }
  return undefined;
}
