// The assistant door of this master, and the assistants that have come through it.

import { errorMessage } from "@/base/errors";
import { devicesQuery } from "@/domain/network";
import { useSession } from "@/domain/session";
import { unwrap } from "@/native/answer";
import { type AgentStatus, commands, type DeviceView, type StaffView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { type NativeQuery, queryClient } from "@/native/query";

export const doorQuery: NativeQuery<AgentStatus> = {
  key: ["agent-status"],
  read: () => unwrap(commands.agentStatus()),
  // The presence restarts whenever the network's settings change, and a port may be taken meanwhile.
  reloadOn: ["config.updated", "device."],
  refreshMs: 5_000,
};

/** Opens or shuts the door in someone's name, and shows the door as it then is. */
export async function switchDoor(enabled: boolean, actorStaffId: string): Promise<AgentStatus> {
  const status = await unwrap(commands.setAgentEnabled({ enabled, actorStaffId }));
  queryClient.setQueryData(doorQuery.key, status);
  return status;
}

/** In the name of whoever is signed in when it is minted, who is also whom the assistant will act as. */
export const mintAssistantCode = () =>
  commands.generateAgentPairingCode(useSession.getState().staff?.id ?? "");

export const isAssistant = (device: DeviceView) => device.role === "agent";

/** Whom it reads as: nobody once that person has left the roster or been made inactive. */
export function actsAs(device: DeviceView, staff: readonly StaffView[]): StaffView | undefined {
  return staff.find(({ id, active }) => active && id === device.actorStaffId);
}

/** Configured once an assistant that may still connect is listed. */
export async function isAnyAssistantConnected(): Promise<boolean> {
  try {
    return (await devicesQuery.read()).some((device) => isAssistant(device) && device.active);
  } catch (error) {
    logger.warn(`devices unreadable: ${errorMessage(error)}`);
    throw new Error("devices unreadable", { cause: error });
  }
}
