// What the order-intake screens ask of the order bridge: enrollment, the account, the contract, and the calls of
// one listing. Every call goes through the native relay and this master's own credential.

import { messageOf } from "@/base/errors";
import { readBridgeUrl } from "@/domain/external-order/intake-config";
import { storedText } from "@/domain/settings";
import { t } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { BridgeClient, withBridgeClient } from "@/services/order-bridge/bridge-client";
import {
  type DeviceCredential,
  DeviceSession,
  deviceCredentialStore,
  type Enrollment,
} from "@/services/order-bridge/device-session";
import { nativeTransport } from "@/services/order-bridge/native-transport";

const road = { transport: nativeTransport };

/** No answer came from the address at all: it is wrong, or this terminal is offline. */
export class BridgeUnreachableError extends Error {
  override name = "BridgeUnreachableError";
}

/** The relay's own failures, told apart from what the bridge answered. */
const enrollRoad = {
  transport: (async (request) => {
    try {
      return await nativeTransport(request);
    } catch (error) {
      throw new BridgeUnreachableError(messageOf(error));
    }
  }) satisfies typeof nativeTransport,
};

/** The device name the bridge knows a master by. */
const DEVICE_NAME = "tessaron-master";

class NotConnectedError extends Error {
  override name = "NotConnectedError";
  constructor() {
    super(t("tessaron.intake.no_bridge_yet"));
  }
}

/** The saved address of the bridge; "" when there is none. */
function savedBridgeUrl(): string {
  return readBridgeUrl(storedText(venueSettings.intakeBridge));
}

/** Trades the key for this master's credential, which is kept in its protected store at once. */
export function enroll(baseUrl: string, enrollmentKey: string): Promise<Enrollment> {
  return new DeviceSession(baseUrl, deviceCredentialStore, enrollRoad).enroll(
    enrollmentKey.trim(),
    DEVICE_NAME,
  );
}

export interface BridgeAccount {
  org?: { id: string; displayName: string };
  locationId?: string;
}

/** The organisation and site the credential belongs to; nothing when the bridge does not say. */
export async function accountOf(
  baseUrl: string,
  credential: DeviceCredential,
): Promise<BridgeAccount | null> {
  let account: BridgeAccount | null = null;
  const session = new DeviceSession(
    baseUrl,
    { load: async () => credential, save: async () => {}, refusesToSave: "read only" },
    {
      ...road,
      onSession: ({ org, locationId }) => {
        account = { ...(org && { org }), ...(locationId !== undefined && { locationId }) };
      },
    },
  );
  try {
    await session.getToken();
  } catch {
    return null;
  } finally {
    session.close();
  }
  return account;
}

/** The bridge's contract version; none when it does not answer or does not say. */
export async function contractVersionOf(baseUrl: string): Promise<string | null> {
  try {
    return (await new BridgeClient(baseUrl, "-", road).health()).contractVersion ?? null;
  } catch {
    return null;
  }
}

/** Runs `work` with a client of this bridge venue at an address given before it is saved, such as during a connect. */
export async function withClientAt<T>(
  baseUrl: string,
  venueId: string,
  work: (client: BridgeClient) => Promise<T>,
): Promise<T> {
  const credential = await deviceCredentialStore.load();
  if (baseUrl === "" || !credential) throw new NotConnectedError();
  return withBridgeClient(baseUrl, venueId, credential, road, work);
}

/** The same at the saved address: it fails when this master is not connected. */
export function withVenueClient<T>(venueId: string, work: (client: BridgeClient) => Promise<T>): Promise<T> {
  return withClientAt(savedBridgeUrl(), venueId, work);
}
