// This device's session at the order bridge: a short-lived token, got with the device's credential and kept
// fresh with the refresh token. The credential is a secret: it goes to the bridge and is never shown or logged.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { getItem, removeItem } from "@/native/store";
import { DeliveryApiError } from "./bridge-errors";
import { type BridgeTransport, exchange, fetchTransport, readAnswer } from "./bridge-http";
import { type BridgeSession, bridgeSession } from "./bridge-order";
import { list, nonEmptyText, optional, record, text } from "./shapes";
import { realTimers, type Timers } from "./timers";

export interface DeviceCredential {
  deviceId: string;
  deviceSecret: string;
}

/** Where the credential is kept. */
export interface CredentialStore {
  load(): Promise<DeviceCredential | undefined>;
  save(credential: DeviceCredential): Promise<void>;
  /** Why this store keeps no credential, so that no one-time key is spent on it. */
  refusesToSave?: string;
}

/** What reaches the bridge, and the clock it is timed by. */
export interface BridgeRoad {
  transport?: BridgeTransport;
  timers?: Timers;
}

const DEVICE_ENTRY = "intake_device";

const isEnrolledAs = (credential: Partial<DeviceCredential> | undefined): credential is DeviceCredential =>
  typeof credential?.deviceId === "string" &&
  credential.deviceId !== "" &&
  typeof credential.deviceSecret === "string" &&
  credential.deviceSecret !== "";

/** This device's credential in its protected store (the native side keeps `intake_device` with its secrets). */
export const deviceCredentialStore: CredentialStore = {
  async load() {
    const stored = await getItem<Partial<DeviceCredential>>(DEVICE_ENTRY);
    return isEnrolledAs(stored)
      ? { deviceId: stored.deviceId, deviceSecret: stored.deviceSecret }
      : undefined;
  },
  async save(credential) {
    // A key is spent once: a credential that was not kept has to say so, never pass for an enrollment.
    await unwrap(commands.storeSet({ key: DEVICE_ENTRY, value: credential }));
  },
};

/** Removes this device's credential: the bridge no longer knows it by it. */
export function forgetDeviceCredential(): Promise<void> {
  return removeItem(DEVICE_ENTRY);
}

/** A token is used until this close to its expiry. */
const TOKEN_MARGIN_MS = 5_000;
/** A session is renewed when this much of its life has passed. */
const RENEW_AT = 0.8;
const SHORTEST_RENEWAL_MS = 1_000;

export interface EnrolledVenue {
  venueId: string;
  venueName?: string;
}

export interface Enrollment extends DeviceCredential {
  venues: EnrolledVenue[];
  locationId?: string;
}

const enrollmentAnswer = record({
  deviceId: optional(text),
  deviceSecret: optional(text),
  venues: optional(list(record({ venueId: nonEmptyText, venueName: optional(text) }))),
  venueId: optional(nonEmptyText),
  locationId: optional(text),
});

/** Trades a one-time enrollment key for this device's credential. */
export async function enrollDevice(
  baseUrl: string,
  enrollmentKey: string,
  deviceName: string,
  { transport = fetchTransport, timers = realTimers }: BridgeRoad = {},
): Promise<Enrollment> {
  let body: string;
  try {
    body = await exchange(transport, timers, {
      method: "POST",
      url: `${baseUrl}/delivery/auth/enroll`,
      body: { enrollmentKey, deviceName },
    });
  } catch (error) {
    if (error instanceof DeliveryApiError && error.status !== 0 && error.message === `HTTP ${error.status}`) {
      throw new DeliveryApiError(error.status, error.code, `enrollment failed (${error.status})`);
    }
    throw error;
  }
  const answer = readAnswer(body, enrollmentAnswer, "the enrollment");
  const { deviceId, deviceSecret, locationId } = answer;
  if (!deviceId || !deviceSecret) throw new Error("enrollment returned no credentials");
  const venues = answer.venues ?? (answer.venueId === undefined ? undefined : [{ venueId: answer.venueId }]);
  if (!venues) throw new Error("enrollment named no venue");
  return { deviceId, deviceSecret, venues, ...(locationId !== undefined && { locationId }) };
}

export interface DeviceSessionOptions extends BridgeRoad {
  /** Called with every new session. */
  onSession?: (session: BridgeSession) => void;
}

export class DeviceSession {
  onSession: ((session: BridgeSession) => void) | undefined;
  private session: BridgeSession | undefined;
  private renewal: Promise<string> | undefined;
  private renewTimer: unknown;
  private readonly transport: BridgeTransport;
  private readonly timers: Timers;

  constructor(
    private readonly baseUrl: string,
    private readonly store: CredentialStore,
    { transport = fetchTransport, timers = realTimers, onSession }: DeviceSessionOptions = {},
  ) {
    this.transport = transport;
    this.timers = timers;
    this.onSession = onSession;
  }

  /** The current token, renewed first when it is about to expire. */
  getToken(): Promise<string> {
    const session = this.session;
    if (session && Date.parse(session.expiresAt) - this.timers.now() > TOKEN_MARGIN_MS) {
      return Promise.resolve(session.sessionToken);
    }
    return this.renew();
  }

  /** A new token, whatever the state of the current one. */
  forceRefresh(): Promise<string> {
    this.session = undefined;
    return this.getToken();
  }

  async isEnrolled(): Promise<boolean> {
    return (await this.store.load()) !== undefined;
  }

  /** Enrolls with a one-time key and keeps the credential it gives. */
  async enroll(enrollmentKey: string, deviceName: string): Promise<Enrollment> {
    if (this.store.refusesToSave) throw new Error(this.store.refusesToSave);
    const enrollment = await enrollDevice(this.baseUrl, enrollmentKey, deviceName, {
      transport: this.transport,
      timers: this.timers,
    });
    await this.store.save({ deviceId: enrollment.deviceId, deviceSecret: enrollment.deviceSecret });
    this.session = undefined;
    return enrollment;
  }

  /** Stops the renewal timer; a later call still works. */
  close(): void {
    this.timers.clearTimeout(this.renewTimer);
    this.renewTimer = undefined;
  }

  /** One renewal at a time, whoever asks. */
  private renew(): Promise<string> {
    this.renewal ??= this.renewNow().finally(() => {
      this.renewal = undefined;
    });
    return this.renewal;
  }

  private async renewNow(): Promise<string> {
    if (this.session) {
      try {
        return this.adopt(
          await this.auth("/delivery/auth/refresh", { refreshToken: this.session.refreshToken }),
        );
      } catch {
        // A refused or lost refresh leaves the credential to try.
        this.session = undefined;
      }
    }
    const credential = await this.store.load();
    if (!credential) throw new DeliveryApiError(401, "unauthorized", "device not enrolled");
    const { deviceId, deviceSecret } = credential;
    return this.adopt(await this.auth("/delivery/auth/token", { deviceId, deviceSecret }));
  }

  private async auth(path: string, body: object): Promise<BridgeSession> {
    const answer = await exchange(this.transport, this.timers, {
      method: "POST",
      url: this.baseUrl + path,
      body,
    });
    return readAnswer(answer, bridgeSession, "a session request");
  }

  private adopt(session: BridgeSession): string {
    this.session = session;
    this.close();
    const remainingMs = Date.parse(session.expiresAt) - this.timers.now();
    if (remainingMs > 0) {
      const renewInMs = Math.max(remainingMs * RENEW_AT, SHORTEST_RENEWAL_MS);
      this.renewTimer = this.timers.setTimeout(() => {
        this.renewTimer = undefined;
        // Silent: a failure here is met again, and reported, by the next request.
        this.renew().catch(() => {});
      }, renewInMs);
    }
    try {
      this.onSession?.(session);
    } catch {
      // A listener's fault is not the session's.
    }
    return session.sessionToken;
  }
}

// ---- shared sessions: the screens' one-shot calls share one session per credential and address

const LINGER_MS = 60_000;

interface Shared {
  session: DeviceSession;
  users: number;
  disposal: unknown;
  timers: Timers;
}

const shared = new Map<string, Shared>();

/** A store that only hands out the credential it was given. */
function givenCredential(credential: DeviceCredential): CredentialStore {
  const refusesToSave = "Enroll through the connection flow";
  return {
    load: async () => (isEnrolledAs(credential) ? credential : undefined),
    save: async () => {
      throw new Error(refusesToSave);
    },
    refusesToSave,
  };
}

/** The session of this credential at this address, shared with its other users until `release`. */
export function acquireSharedSession(
  baseUrl: string,
  credential: DeviceCredential,
  road: BridgeRoad = {},
): { session: DeviceSession; release: () => void } {
  // The key never leaves this map.
  const key = JSON.stringify([baseUrl, credential.deviceId, credential.deviceSecret]);
  let entry = shared.get(key);
  if (!entry) {
    const timers = road.timers ?? realTimers;
    entry = {
      session: new DeviceSession(baseUrl, givenCredential(credential), road),
      users: 0,
      disposal: undefined,
      timers,
    };
    shared.set(key, entry);
  }
  const held = entry;
  held.users += 1;
  held.timers.clearTimeout(held.disposal);
  held.disposal = undefined;
  let released = false;
  return {
    session: held.session,
    release: () => {
      if (released) return;
      released = true;
      held.users -= 1;
      if (held.users > 0) return;
      held.session.close();
      held.disposal = held.timers.setTimeout(() => {
        if (held.users === 0 && shared.get(key) === held) shared.delete(key);
      }, LINGER_MS);
    },
  };
}
