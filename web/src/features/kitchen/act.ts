// What the kitchen screen sends. It acts as the kitchen, never as a person.

import { failureText, rejectionOf, showFailure } from "@/domain/failures";
import { type CommandType, submitAs } from "@/domain/submit";
import { t } from "@/i18n";
import type { CommandPayloads } from "@/native/bindings.gen";
import { reload } from "@/native/query";

export const KITCHEN = { staffId: "kds", deviceId: "kds" } as const;

export const TICKETS_KEY = ["kitchenBoard"] as const;

/** Submits in the kitchen's name; a refusal is shown as it came. Either way the board is read again. */
export async function actAsKitchen<Type extends CommandType>(
  type: Type,
  payload: CommandPayloads[Type],
): Promise<boolean> {
  try {
    await submitAs(KITCHEN, type, payload);
    return true;
  } catch (failure) {
    showFailure(failure);
    return false;
  } finally {
    await reload(TICKETS_KEY);
  }
}

/** What a card's buttons send; it answers when the board has been read again. */
export type CardAct = <Type extends CommandType>(type: Type, payload: CommandPayloads[Type]) => Promise<void>;

const GRACE_PASSED = /^grace window of -?\d+s has passed$/;

/** What the cook is told of a failure on the card itself: an undo that came too late in words of its own. */
export function cardRefusal(failure: unknown): string {
  const rejection = rejectionOf(failure);
  if (rejection?.code === "ILLEGAL_STATE" && GRACE_PASSED.test(rejection.message))
    return t("tessaron.kds.undo_too_late");
  return failureText(failure, t("common.error"));
}

/** Submits in the kitchen's name and answers what the card should say of a refusal; nothing when it was taken. */
export async function tryAsKitchen<Type extends CommandType>(
  type: Type,
  payload: CommandPayloads[Type],
): Promise<string | undefined> {
  try {
    await submitAs(KITCHEN, type, payload);
    return undefined;
  } catch (failure) {
    return cardRefusal(failure);
  } finally {
    await reload(TICKETS_KEY);
  }
}
