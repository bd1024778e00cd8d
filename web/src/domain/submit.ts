// The one way to change the venue: a typed command to the engine.

import { unwrap } from "@/native/answer";
import { type CommandPayloads, commands, type Rejection, type SubmitOutcome } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { deviceId } from "./device";
import { rejectionOf, showFailure } from "./failures";
import { services } from "./services";
import { useSession } from "./session";
import { withCommandId } from "./unanswered";

export type CommandType = keyof CommandPayloads;

export interface Issuer {
  /** A person, or one of "kds", "kiosk" and "system". */
  staffId: string;
  deviceId?: string;
  /** A fixed id makes repeating the command harmless. */
  commandId?: string;
  /** When the act took place, for a command sent later than it was made; else now. */
  issuedAt?: string;
}

/** Submits a command in someone's name and throws a `CommandError` when it is refused. Shows nothing. */
export function submitAs<Type extends CommandType>(
  issuer: Issuer,
  type: Type,
  payload: CommandPayloads[Type],
): Promise<SubmitOutcome> {
  const send = (commandId: string) =>
    unwrap(
      commands.submitCommand({
        commandId,
        type,
        deviceId: issuer.deviceId ?? deviceId(),
        staffId: issuer.staffId,
        issuedAt: issuer.issuedAt ?? new Date().toISOString(),
        payload,
      }),
    );
  return issuer.commandId ? send(issuer.commandId) : withCommandId([type, payload], send);
}

export interface Showing {
  /**
   * Shows a refusal where it was caused, as beside a field of the dialog that submitted, and answers true;
   * answering false leaves it to the notifications.
   */
  onRefused?(rejection: Rejection): boolean;
}

/**
 * Submits a command as the signed-in person. When the engine wants a second person's approval, that is asked
 * for under the words `what`. Any failure has been shown by the time this answers nothing.
 */
export async function submitWithApproval<Type extends CommandType>(
  type: Type,
  payload: CommandPayloads[Type],
  what = "",
  showing: Showing = {},
): Promise<SubmitOutcome | undefined> {
  const staff = useSession.getState().staff;
  if (!staff) return undefined;
  try {
    return await submitAs({ staffId: staff.id }, type, payload);
  } catch (error) {
    const rejection = rejectionOf(error);
    const askApproval = services.approval.get();
    if (askApproval && rejection?.code === "APPROVAL_REQUIRED" && !carriesApproval(payload)) {
      const permission = rejection.permission ?? undefined;
      const approval = await askApproval({ what, permission });
      return approval && submitWithApproval(type, { ...payload, approval }, what, showing);
    }
    logger.warn(rejection ? "command rejected" : "command failed", error);
    if (!(rejection && showing.onRefused?.(rejection))) showFailure(error);
    return undefined;
  }
}

function carriesApproval(payload: object): boolean {
  return "approval" in payload && Boolean(payload.approval);
}
