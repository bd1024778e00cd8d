// What staff ask of a platform order from any device. Each is one command in the asker's name; the master's
// intake engine carries it to the bridge and records what came of it.

import type {
  Command,
  ExternalPickCount,
  ExternalPickReplacement,
  SubmitOutcome,
} from "@/native/bindings.gen";
import { commandIds } from "./command-ids";
import type { IntakeNative } from "./intake-native";

export interface Asker {
  deviceId: string;
  staffId: string;
}

/** "front", "expo" or "station:" and the station's id. */
export type DecisionPoint = string;

function sendAs(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  type: string,
  payload: object,
  commandId: string,
): Promise<SubmitOutcome> {
  const command: Command = { commandId, type, ...asker, issuedAt: new Date().toISOString(), payload };
  return native.submit(command);
}

export function requestAccept(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  externalOrderId: string,
  {
    decisionPoint = "front",
    prepTimeMinutes,
  }: { decisionPoint?: DecisionPoint; prepTimeMinutes?: number } = {},
) {
  const payload = {
    externalOrderId,
    action: "accept",
    decisionPoint,
    ...(prepTimeMinutes !== undefined && { prepTimeMinutes }),
  };
  return sendAs(native, asker, "external_order.request_decision", payload, commandIds.requestDecision());
}

export function requestReject(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  externalOrderId: string,
  reason: string,
  decisionPoint: DecisionPoint = "front",
) {
  const payload = { externalOrderId, action: "reject", decisionPoint, reason };
  return sendAs(native, asker, "external_order.request_decision", payload, commandIds.requestDecision());
}

export function requestReadySoon(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  externalOrderId: string,
) {
  return sendAs(
    native,
    asker,
    "external_order.request_ready_soon",
    { externalOrderId },
    commandIds.requestReadySoon(),
  );
}

export function claimPicking(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  externalOrderId: string,
  takeover = false,
) {
  const payload = { externalOrderId, ...(takeover && { takeover: true }) };
  return sendAs(
    native,
    asker,
    "external_order.pick_claim",
    payload,
    commandIds.pickClaim(externalOrderId, Date.now()),
  );
}

export function releasePicking(native: Pick<IntakeNative, "submit">, asker: Asker, externalOrderId: string) {
  return sendAs(
    native,
    asker,
    "external_order.pick_release",
    { externalOrderId },
    commandIds.pickRelease(externalOrderId, Date.now()),
  );
}

export interface Picking {
  packed: ExternalPickCount[];
  unavailable: string[];
  replacements: ExternalPickReplacement[];
}

/** The whole picking so far; a replacement counts only for a line that is unavailable. */
export function updatePicking(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  externalOrderId: string,
  { packed, unavailable, replacements }: Picking,
) {
  const payload = {
    externalOrderId,
    packed,
    unavailable,
    replacements: replacements.filter((replacement) => unavailable.includes(replacement.forExternalId)),
  };
  return sendAs(
    native,
    asker,
    "external_order.pick_update",
    payload,
    commandIds.pickUpdate(externalOrderId, Date.now()),
  );
}
