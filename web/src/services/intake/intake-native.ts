// What the intake engine and the stock push ask of the native side, behind one interface so that a test can
// stand in for it and see every command.

import { unwrap } from "@/native/answer";
import {
  type Command,
  commands,
  type ExternalOrderView,
  type OrderView,
  type StockUnitView,
  type SubmitOutcome,
} from "@/native/bindings.gen";
import type { SettingDeclaration } from "@/native/settings";
import { getItem, removeItem, setItem } from "@/native/store";
import { type DeviceCredential, deviceCredentialStore } from "../order-bridge/device-session";

export interface IntakeNative {
  /** Runs a domain command; a refusal throws its `CommandError`. */
  submit(command: Command): Promise<SubmitOutcome>;
  /** The platform orders; the open ones alone unless `includeHandled`. */
  externalOrders(includeHandled: boolean): Promise<ExternalOrderView[]>;
  /** The platform orders still in play: pending, and accepted ones the platform has not completed. */
  liveExternalOrders(): Promise<ExternalOrderView[]>;
  externalOrder(id: string): Promise<ExternalOrderView | undefined>;
  /** The platform order that opened a local order. */
  externalOrderOfLocal(localOrderId: string): Promise<ExternalOrderView | undefined>;
  order(localOrderId: string): Promise<OrderView | undefined>;
  /** A venue setting's stored text, which its declaration reads; none when absent. A failed read throws. */
  setting(setting: SettingDeclaration): Promise<string | undefined>;
  /** Writes the pairs in one go; a refusal throws. */
  saveSettings(entries: [string, string][]): Promise<void>;
  /** A brand's cached catalog document as JSON text. */
  catalog(brand: string): Promise<string | undefined>;
  stock(): Promise<StockUnitView[]>;
  /** This device's bridge credential; none when it is not enrolled. */
  credential(): Promise<DeviceCredential | undefined>;
  /** An entry of the device store. */
  deviceEntry(key: string): Promise<unknown>;
  setDeviceEntry(key: string, value: unknown): Promise<void>;
  removeDeviceEntry(key: string): Promise<void>;
}

/** The native side of this application. */
export const nativeIntake: IntakeNative = {
  submit: (command) => unwrap(commands.submitCommand(command)),
  externalOrders: (includeHandled) => unwrap(commands.listExternalOrders(includeHandled)),
  liveExternalOrders: () => unwrap(commands.listLiveExternalOrders()),
  externalOrder: async (id) => (await unwrap(commands.getExternalOrder(id))) ?? undefined,
  externalOrderOfLocal: async (localOrderId) =>
    (await unwrap(commands.getExternalOrderOfLocal(localOrderId))) ?? undefined,
  order: async (localOrderId) => (await unwrap(commands.getOrder(localOrderId))) ?? undefined,
  setting: async ({ key }) => (await unwrap(commands.getVenueConfig(key))) ?? undefined,
  saveSettings: async (entries) => {
    await unwrap(commands.setVenueConfig(entries));
  },
  catalog: async (brand) => (await unwrap(commands.getCatalog(brand))) ?? undefined,
  stock: () => unwrap(commands.inventoryStock()),
  credential: () => deviceCredentialStore.load(),
  deviceEntry: (key) => getItem(key),
  setDeviceEntry: (key, value) => setItem(key, value),
  removeDeviceEntry: (key) => removeItem(key),
};
