// The assistant door of this master, and the assistants that have come through it.

import { errorMessage } from "@/base/errors";
import { devicesQuery } from "@/domain/network";
import { useSession } from "@/domain/session";
import { t } from "@/i18n";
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

/**
 * Why the door did not open, in the screen's words. The native side words it for the log, with the operating
 * system's own reason ("could not listen on port 7356: Address already in use (os error 98)").
 */
export function doorFailureText(error: string): string {
  const port = error.match(/^could not listen on port (\d+): /)?.[1];
  if (port === undefined) return t("tessaron.assistants.not_listening_hint");
  return /\bAddress already in use\b|\(os error 98\)/.test(error)
    ? t("tessaron.assistants.port_taken", { port })
    : t("tessaron.assistants.port_refused", { port });
}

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
