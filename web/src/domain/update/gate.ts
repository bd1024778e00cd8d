// Whether an update may restart this device now, or has to wait for someone to agree.

import { type Answer, commands, type OpenOrdersSummary, type RegisterView } from "@/native/bindings.gen";
import { compareVersions } from "../versions";

/**
 * What is open on this device. `unread` is a gate that could not be read: it counts as something open, since
 * nobody can tell that a restart would not cut through a service.
 */
export type ServiceGate =
  { kind: "clear" } | { kind: "register_open" } | { kind: "open_orders"; count: number } | { kind: "unread" };

export function serviceGateOf(
  register: Answer<RegisterView | null>,
  summary: Answer<OpenOrdersSummary>,
): ServiceGate {
  if (register.status === "error" || summary.status === "error") return { kind: "unread" };
  if (register.data) return { kind: "register_open" };
  if (summary.data.count > 0) return { kind: "open_orders", count: summary.data.count };
  return { kind: "clear" };
}

/** Reads the register and the open orders together. A call that throws counts as a failed read. */
export async function readServiceGate(): Promise<ServiceGate> {
  const failed = (error: unknown) => ({ status: "error", error: String(error) }) as const;
  const [register, summary] = await Promise.all([
    commands.getRegister().catch(failed),
    commands.openOrdersSummary().catch(failed),
  ]);
  return serviceGateOf(register, summary);
}

export interface InstallPolicy {
  autoInstall: boolean;
}

/** Only a known version above the running one, on a device with nothing open, with the policy on. */
export function mayInstallByItself(
  policy: InstallPolicy,
  offered: string | undefined,
  current: string,
  gate: ServiceGate,
): boolean {
  return policy.autoInstall && !!offered && gate.kind === "clear" && compareVersions(offered, current) > 0;
}
