// What the kitchen screen sends. It acts as the kitchen, never as a person.

import { showFailure } from "@/domain/failures";
import { type CommandType, submitAs } from "@/domain/submit";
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
