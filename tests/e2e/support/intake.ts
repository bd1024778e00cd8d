// A host whose intake takes the orders of the stand-in order bridge's venue v1, and books them to the house brand.

import type { ExternalOrderReceivePayload } from "@/native/bindings.gen";
import type { OrderBridge } from "../../support/order-bridge/index.ts";
import type { Host } from "./host.ts";

/** No order accepts itself, and an accepted one is promised in a quarter of an hour. */
export const MANUAL_ACCEPT = { enabled: false, prepTimeMinutes: 15 };

/** Enrolls the host at the bridge for venue v1 and switches its intake on, with the other `settings` given. */
export async function connectIntake(
  host: Pick<Host, "store" | "configure">,
  bridge: OrderBridge,
  settings: Record<string, unknown> = {},
): Promise<void> {
  await host.store("intake_device", bridge.enrollDevice(["v1"]));
  await host.configure({
    "intake.enabled": "true",
    "intake.bridge": { baseUrl: bridge.baseUrl },
    "intake.venueMap": [{ bridgeVenueId: "v1", brands: ["house"], fallbackBrand: "house" }],
    ...settings,
  });
}

type Defaulted = "platform" | "brand" | "orderType" | "channel" | "isPreOrder";

/** What `receiveDelivery` takes: an order without what it fills in. */
export type Delivery = Omit<ExternalOrderReceivePayload, Defaulted> & Partial<ExternalOrderReceivePayload>;

/** A platform's delivery order for the house brand, as the bridge hands one over: Wolt's, not a pre-order. */
export async function receiveDelivery(host: Pick<Host, "submit">, order: Delivery): Promise<void> {
  await host.submit("external_order.receive", {
    platform: "wolt",
    brand: "house",
    orderType: "delivery",
    channel: "delivery",
    isPreOrder: false,
    ...order,
  });
}
