// The client of one bridge venue: its requests, its order endpoints and its order stream.

import { isCredentialRejected } from "./bridge-errors";
import {
  type BridgeTransport,
  exchange,
  fetchTransport,
  REQUEST_LIMIT_MS,
  type RequestBody,
  readAnswer,
} from "./bridge-http";
import { type BridgeOrder, bridgeOrder, type OrderState, type PickedLine } from "./bridge-order";
import { acquireSharedSession, type DeviceCredential, type DeviceSession } from "./device-session";
import { connectOrderStream, type OpenSocket, openBrowserSocket, type StreamCallbacks } from "./order-stream";
import {
  boolean,
  dateTime,
  integer,
  list,
  literal,
  nonEmptyText,
  openRecord,
  optional,
  type Read,
  record,
  type Shape,
  text,
} from "./shapes";
import { realTimers, type Timers } from "./timers";

export interface BridgeClientOptions {
  session?: DeviceSession;
  transport?: BridgeTransport;
  timers?: Timers;
  openSocket?: OpenSocket;
}

export interface RequestOptions {
  /** The time limit of each send; 20 s unless the operation is a publication or an upload. */
  limitMs?: number;
}

const health = record({ ok: literal(true), service: literal("delivery"), contractVersion: optional(text) });
const orderList = record({ orders: list(bridgeOrder), serverTime: dateTime, through: optional(dateTime) });
const oneOrder = record({ order: bridgeOrder });
const orderNow = record({ order: bridgeOrder, serverTime: dateTime });
const refreshedOrder = record({ order: bridgeOrder, fetchedAt: dateTime });
const acceptedOrder = record({
  order: bridgeOrder,
  kitchenTicket: record({
    platform: text,
    orderRef: text,
    placedAt: dateTime,
    items: list(record({ name: text, quantity: integer(), notes: optional(text), modifiers: list(text) })),
    customerNote: optional(text),
  }),
});
const venues = record({ venues: list(record({ venueId: nonEmptyText, venueName: optional(text) })) });
/** A listing record; its reader is the listing status's, which takes the other keys. */
const listing = openRecord({ platform: nonEmptyText });
const listings = record({ platforms: list(listing) });
const coverage = record({
  platforms: list(
    openRecord({
      platform: nonEmptyText,
      capabilities: openRecord({}),
      catalogCapabilities: openRecord({}),
      venueCapabilities: optional(openRecord({})),
      apiCoverage: optional(list(openRecord({}))),
    }),
  ),
});
const synced = record({ ok: boolean });
const storeStatus = record({
  status: openRecord({
    isOnline: optional(boolean),
    isOpen: optional(boolean),
    fetchedAt: optional(dateTime),
  }),
});

/** A listing's pace: the default prep time (1–180 minutes) and busy mode. */
export interface Pace {
  defaultPrepMinutes?: number;
  busy?: { delayMinutes: number; forMinutes: number } | null;
}

/** A listing opened, or closed for a while and why. */
export interface StoreStatusChange {
  state: "open" | "closed";
  duration?: "today" | "until" | "indefinite";
  until?: string;
  reason?: string;
}

export type OrderList = Read<typeof orderList>;
export type AcceptedOrder = Read<typeof acceptedOrder>;
export type BridgeVenue = Read<typeof venues>["venues"][number];
export type ListingRecord = Read<typeof listing>;
export type PlatformCoverage = Read<typeof coverage>["platforms"][number];

const segment = encodeURIComponent;

export class BridgeClient {
  readonly session: DeviceSession | undefined;
  private readonly transport: BridgeTransport;
  private readonly timers: Timers;
  private readonly openSocket: OpenSocket;

  constructor(
    readonly baseUrl: string,
    readonly venueId: string,
    {
      session,
      transport = fetchTransport,
      timers = realTimers,
      openSocket = openBrowserSocket,
    }: BridgeClientOptions = {},
  ) {
    this.session = session;
    this.transport = transport;
    this.timers = timers;
    this.openSocket = openSocket;
  }

  /**
   * Sends to the bridge and answers what `shape` reads of the answer. A failure status throws its
   * `DeliveryApiError`, no answer in time a `BridgeTimeoutError`, an answer of another shape a `BridgeAnswerError`.
   */
  async bridgeRequest<T>(
    method: string,
    path: string,
    shape: Shape<T>,
    body?: RequestBody,
    { limitMs = REQUEST_LIMIT_MS }: RequestOptions = {},
  ): Promise<T> {
    const send = async (token: string | undefined) =>
      exchange(this.transport, this.timers, { method, url: this.baseUrl + path, body, token, limitMs });
    const { session } = this;
    if (!session) return readAnswer(await send(undefined), shape, `${method} ${path}`);
    const token = await session.getToken();
    let answer: string;
    try {
      answer = await send(token);
    } catch (error) {
      // A session the bridge has forgotten is not a refused device: only a fresh session can say so.
      if (!isCredentialRejected(error)) throw error;
      answer = await send(await session.forceRefresh());
    }
    return readAnswer(answer, shape, `${method} ${path}`);
  }

  health() {
    return this.bridgeRequest("GET", "/delivery/health", health);
  }

  /** The venue's orders, of one state when given. */
  listOrders(state?: OrderState): Promise<OrderList> {
    return this.bridgeRequest("GET", `/delivery/orders?${this.query({ state })}`, orderList);
  }

  listOrdersUpdatedSince(updatedSince: string, state?: OrderState): Promise<OrderList> {
    return this.bridgeRequest("GET", `/delivery/orders?${this.query({ updatedSince, state })}`, orderList);
  }

  getOrder(id: string) {
    return this.bridgeRequest("GET", `/delivery/orders/${segment(id)}`, orderNow);
  }

  acceptOrder(id: string, prepTimeMinutes?: number): Promise<AcceptedOrder> {
    const body = prepTimeMinutes === undefined ? {} : { prepTimeMinutes };
    return this.bridgeRequest("POST", `/delivery/orders/${segment(id)}/accept`, acceptedOrder, body);
  }

  async rejectOrder(id: string, reason: string): Promise<BridgeOrder> {
    const body = { reason: requiredReason(reason) };
    return (await this.bridgeRequest("POST", `/delivery/orders/${segment(id)}/reject`, oneOrder, body)).order;
  }

  async cancelOrder(id: string, reason: string): Promise<BridgeOrder> {
    const body = { reason: requiredReason(reason) };
    return (await this.bridgeRequest("POST", `/delivery/orders/${segment(id)}/cancel`, oneOrder, body)).order;
  }

  /** Tells the platform that the order is almost ready; the order answered carries `readySoonAt`. */
  async signalReadySoon(id: string): Promise<BridgeOrder> {
    return (await this.bridgeRequest("POST", `/delivery/orders/${segment(id)}/ready-soon`, oneOrder, {}))
      .order;
  }

  /** A state the venue reached; `picked` goes with "ready" for a packed store order. */
  async setStatus(id: string, state: OrderState, picked?: PickedLine[]): Promise<BridgeOrder> {
    const body = picked === undefined ? { state } : { state, picked };
    return (await this.bridgeRequest("POST", `/delivery/orders/${segment(id)}/status`, oneOrder, body)).order;
  }

  /** The order as the platform has it now, for the platforms that offer an order read. */
  refreshOrder(id: string) {
    return this.bridgeRequest("POST", `/delivery/orders/${segment(id)}/refresh`, refreshedOrder);
  }

  async listVenues(): Promise<BridgeVenue[]> {
    return (await this.bridgeRequest("GET", "/delivery/venues", venues)).venues;
  }

  async listVenuePlatforms(): Promise<ListingRecord[]> {
    return (await this.bridgeRequest("GET", `/delivery/venues/${segment(this.venueId)}/platforms`, listings))
      .platforms;
  }

  async listPlatforms(): Promise<PlatformCoverage[]> {
    return (await this.bridgeRequest("GET", "/delivery/platforms", coverage)).platforms;
  }

  /** Sets a listing's pace: its default prep time, or busy mode (`busy` null ends it). */
  setPace(platform: string, pace: Pace) {
    if (pace.defaultPrepMinutes === undefined && pace.busy === undefined) {
      throw new Error("a pace update names a default prep time or busy mode");
    }
    const path = `/delivery/venues/${segment(this.venueId)}/platforms/${segment(platform)}/pace`;
    return this.bridgeRequest("PUT", path, synced, pace);
  }

  /** Opens or closes a listing on its platform; answers the listing's status as the platform reports it. */
  setStoreStatus(platform: string, change: StoreStatusChange) {
    const path = `/delivery/venues/${segment(this.venueId)}/platforms/${segment(platform)}/status`;
    return this.bridgeRequest("PUT", path, storeStatus, change);
  }

  syncNow(platform: string) {
    const path = `/delivery/venues/${segment(this.venueId)}/platforms/${segment(platform)}/sync`;
    return this.bridgeRequest("POST", path, synced);
  }

  /** Follows the venue's order stream until `close`. */
  connect(callbacks: StreamCallbacks): { close: () => void } {
    const { session } = this;
    return connectOrderStream(
      {
        baseUrl: this.baseUrl,
        venueId: this.venueId,
        token: session && (() => session.getToken()),
        refreshToken: session && (() => session.forceRefresh()),
        snapshot: async () => (await this.listOrders()).orders,
        openSocket: this.openSocket,
        timers: this.timers,
      },
      callbacks,
    );
  }

  /** The query of an order list: this venue, and the keys given. */
  private query(keys: Record<string, string | undefined>): string {
    const query = new URLSearchParams({ venueId: this.venueId });
    for (const [key, value] of Object.entries(keys)) if (value !== undefined) query.set(key, value);
    return query.toString();
  }
}

function requiredReason(reason: string): string {
  if (reason.trim() === "") throw new Error("a reason is required");
  return reason;
}

/** A client for one call of a screen, on the credential's shared session, to be closed once the call is done. */
export function openBridgeClient(
  baseUrl: string,
  venueId: string,
  credential: DeviceCredential,
  options: Omit<BridgeClientOptions, "session"> = {},
): { client: BridgeClient; close: () => void } {
  const { session, release } = acquireSharedSession(baseUrl, credential, options);
  return { client: new BridgeClient(baseUrl, venueId, { ...options, session }), close: release };
}

/** Runs `work` with a client of one bridge venue, closed once it is done. */
export async function withBridgeClient<T>(
  baseUrl: string,
  venueId: string,
  credential: DeviceCredential,
  options: Omit<BridgeClientOptions, "session">,
  work: (client: BridgeClient) => Promise<T>,
): Promise<T> {
  const { client, close } = openBridgeClient(baseUrl, venueId, credential, options);
  try {
    return await work(client);
  } finally {
    close();
  }
}
