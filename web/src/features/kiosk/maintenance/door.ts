// The kiosk's own native commands: the maintenance door, the lock, power and the device's facts. Each failure
// is thrown, so that the menu can tell it in words.

import { unwrap } from "@/native/answer";
import { commands, type KioskPower } from "@/native/bindings.gen";

export type { DoorOutcome, KioskDeviceFacts, KioskPower } from "@/native/bindings.gen";

export const door = {
  open: (code: string) => unwrap(commands.kioskDoorOpen(code)),
  engage: () => unwrap(commands.kioskLockEngage()),
  leave: () => unwrap(commands.kioskLeave()),
  power: (action: KioskPower) => unwrap(commands.kioskPower(action)),
  facts: () => unwrap(commands.kioskDeviceFacts()),
};
