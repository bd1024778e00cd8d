import type { Permission } from "@/native/bindings.gen";
import { type DeviceRole, deviceRole, useDeviceStore } from "./device";
import { isModuleOn, type ModuleId, useModuleSwitches } from "./modules";
import { can, useSession } from "./session";

/** When something is offered. Every condition that is given must hold. */
export interface Gate {
  /** The signed-in person holds it, or any one of a list. */
  permission?: Permission | readonly Permission[];
  module?: ModuleId;
  role?: DeviceRole | readonly DeviceRole[];
  /** Anything else that follows from `getSetting`, `can` and the device. */
  when?: () => boolean;
}

export function passes({ permission, module, role, when }: Gate = {}): boolean {
  return (
    (permission === undefined || [permission].flat().some(can)) &&
    (module === undefined || isModuleOn(module)) &&
    (role === undefined || [role].flat().some((each) => each === deviceRole())) &&
    (when === undefined || when())
  );
}

/** Those of `entries` whose gate is open, followed as settings, permissions and the device change. */
export function useOffered<Entry extends { gate?: Gate }>(entries: readonly Entry[]): Entry[] {
  useModuleSwitches();
  useSession((session) => session.permissions);
  useDeviceStore((device) => device.profile);
  return entries.filter((entry) => passes(entry.gate));
}

export function useGate(gate: Gate | undefined): boolean {
  return useOffered([{ gate }]).length > 0;
}
