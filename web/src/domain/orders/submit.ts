import type { CommandPayloads, SubmitOutcome } from "@/native/bindings.gen";
import { onAnyEvent } from "@/native/events";
import { reload } from "@/native/query";
import { deviceRole } from "../device";
import { type CommandType, submitWithApproval } from "../submit";
import { followIfQueued } from "./till";

/** A link that is slower than this has bigger problems than a late screen. */
const ECHO_PATIENCE_MS = 2000;

/** A terminal gets the master's answer first, and the events that change its own copy a moment later. */
async function untilEchoed(submit: () => Promise<SubmitOutcome | undefined>) {
  const heard = new Set<string | undefined>();
  let onHeard = () => {};
  const stopListening = onAnyEvent((event) => {
    heard.add(event?.eventId);
    onHeard();
  });

  const outcome = await submit();
  const last = outcome?.events.at(-1);
  if (last && !heard.has(last.eventId)) {
    await new Promise<void>((resolve) => {
      onHeard = () => heard.has(last.eventId) && resolve();
      setTimeout(resolve, ECHO_PATIENCE_MS);
    });
  }
  stopListening();
  return outcome;
}

/** `submitWithApproval` for a change to an order. Once it has answered, the screen shows the change. */
export async function submitOnOrder<Type extends CommandType>(
  type: Type,
  payload: CommandPayloads[Type],
  what = "",
): Promise<SubmitOutcome | undefined> {
  const submit = () => submitWithApproval(type, payload, what);
  const outcome = await (deviceRole() === "master" ? submit() : untilEchoed(submit));
  if (!outcome) return undefined;

  const changed = followIfQueued(outcome) ? [["offlineOrders"]] : [["order"], ["checks"]];
  await Promise.all(changed.map(reload));
  return outcome;
}
