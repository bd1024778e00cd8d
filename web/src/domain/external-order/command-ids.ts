// The ids of the intake's commands. Each is made from what it is about, so that a repeated attempt is the same
// command and the engine answers it as a duplicate.

import { sha256Hex } from "../digest";

export const commandIds = {
  receive: (id: string) => `extord-recv-${id}`,
  cancel: (id: string) => `extord-cancel-${id}`,
  accept: (id: string) => `extord-accept-${id}`,
  reject: (id: string) => `extord-reject-${id}`,
  notCollected: (id: string) => `extord-notcollected-${id}`,
  /** "in_preparation" is "extord-prep-…"; every other state is named as the bridge names it. */
  status: (id: string, state: string) =>
    state === "in_preparation" ? `extord-prep-${id}` : `extord-${state}-${id}`,
  decisionFailed: (requestId: string) => `extord-decision-failed-${requestId}`,
  readySoonSent: (requestId: string) => `extord-readysoon-sent-${requestId}`,
  readySoonFailed: (requestId: string) => `extord-readysoon-failed-${requestId}`,
  cancelFailed: (requestId: string) => `extord-cancel-failed-${requestId}`,
  tender: (id: string) => `extord-tender-${id}`,
  close: (id: string) => `extord-close-${id}`,
  discard: (id: string) => `extord-discard-${id}`,
  kitchenReady: (id: string, ticketId: string) => `extord-ready-${id}-${ticketId}`,
  requestDecision: () => `extord-decision-${crypto.randomUUID()}`,
  requestReadySoon: () => `extord-readysoon-${crypto.randomUUID()}`,
  pickClaim: (id: string, atMs: number) => `extord-pick-claim-${id}-${atMs}`,
  pickRelease: (id: string, atMs: number) => `extord-pick-release-${id}-${atMs}`,
  pickUpdate: (id: string, atMs: number) => `extord-pick-update-${id}-${atMs}`,
};

export interface CourierDetails {
  name?: string;
  phone?: string;
  etaAt?: string;
}

/**
 * A new courier, or a new arrival time, is a new command. The id outlives the order's redaction and reaches
 * every device, so it carries a digest of the courier's details and never the details themselves.
 */
export async function courierCommandId(id: string, { name, phone, etaAt }: CourierDetails): Promise<string> {
  const key = [name ?? "", phone ?? "", etaAt ?? ""].join("|");
  return `extord-courier-${id}-${await sha256Hex(new TextEncoder().encode(key))}`;
}
