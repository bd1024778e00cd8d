// What a replica knows of its master.

import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { useIsMaster, useLinkStatus } from "./device";
import type { CommandType } from "./submit";

/** Nothing on the master itself, and before the first contact. */
export function useMasterInfo() {
  const status = useLinkStatus();
  const query = useIsMaster() ? null : { key: ["master", status], read: commands.lanMaster };
  return useNative(query, { keepPrevious: true }).data ?? undefined;
}

/** False when the master is too old for a command, so that its button can be left out. */
export function useMasterAccepts(type: CommandType): boolean {
  return useMasterInfo()?.commands.includes(type) ?? true;
}
