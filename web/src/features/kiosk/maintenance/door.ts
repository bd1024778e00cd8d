// The kiosk's own native commands: the maintenance door, the lock, power and the device's facts.

import { unwrap } from "@/native/answer";
import type { Answer } from "@/native/bindings.gen";
import { invoke } from "@/native/transport";
import { wrap } from "@/native/wrap";

export type DoorOutcome =
  | { kind: "opened" }
  | { kind: "wrong"; shutForSecs: number | null }
  | { kind: "shut"; secondsLeft: number }
  | { kind: "noCode" };

export type KioskPower = "restart_app" | "restart_device" | "shut_down";

export interface KioskDeviceFacts {
  name: string | null;
  appVersion: string;
  platform: string;
  localAddress: string | null;
}

const call = <T>(command: string, args: Record<string, unknown> = {}): Promise<T> =>
  unwrap(wrap(invoke<T>(command, args)) as Promise<Answer<T>>);

export const door = {
  open: (code: string) => call<DoorOutcome>("kiosk_door_open", { code }),
  engage: () => call<null>("kiosk_lock_engage"),
  leave: () => call<null>("kiosk_leave"),
  power: (action: KioskPower) => call<null>("kiosk_power", { action }),
  facts: () => call<KioskDeviceFacts>("kiosk_device_facts"),
};
