// What staff ask of a platform order from any device. Each is one command in the asker's name; the master's
// intake engine carries it to the bridge and records what came of it.

import { commandIds } from "@/domain/external-order/command-ids";
import type {
  Command,
  ExternalPickCount,
  ExternalPickReplacement,
  SubmitOutcome,
} from "@/native/bindings.gen";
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

/** Each step of picking is one command for each time it is taken. */
const PICK_STEPS = {
  claim: { type: "external_order.pick_claim", commandId: commandIds.pickClaim },
  release: { type: "external_order.pick_release", commandId: commandIds.pickRelease },
  update: { type: "external_order.pick_update", commandId: commandIds.pickUpdate },
};

function sendPicking<Payload extends { externalOrderId: string }>(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  step: keyof typeof PICK_STEPS,
  payload: Payload,
) {
  const { type, commandId } = PICK_STEPS[step];
  return sendAs(native, asker, type, payload, commandId(payload.externalOrderId, Date.now()));
}

export function claimPicking(
  native: Pick<IntakeNative, "submit">,
  asker: Asker,
  externalOrderId: string,
  takeover = false,
) {
  return sendPicking(native, asker, "claim", { externalOrderId, ...(takeover && { takeover: true }) });
}

export function releasePicking(native: Pick<IntakeNative, "submit">, asker: Asker, externalOrderId: string) {
  return sendPicking(native, asker, "release", { externalOrderId });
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
  return sendPicking(native, asker, "update", {
    externalOrderId,
    packed,
    unavailable,
    replacements: replacements.filter((replacement) => unavailable.includes(replacement.forExternalId)),
  });
}
