// What a device paired as a display shows. Its choice stays on the device.

import { asFields, asText } from "@/domain/json-readers";
import { reload, useNative } from "@/native/query";
import { getItem, setItem } from "@/native/store";

const CHOICE_KEY = "display_config";

export type DisplayChoice = { kind: "pickup" } | { kind: "cameras" } | { kind: "order"; terminalId: string };

/** Nothing for a device that has not chosen, or whose choice is of a kind that this build does not show. */
function readChoice(stored: unknown): DisplayChoice | undefined {
  const fields = asFields(stored);
  const terminalId = asText(fields.terminalId);
  if (fields.kind === "pickup") return { kind: "pickup" };
  if (fields.kind === "cameras") return { kind: "cameras" };
  return fields.kind === "order" && terminalId ? { kind: "order", terminalId } : undefined;
}

export function useDisplayChoice() {
  return useNative({ key: [CHOICE_KEY], read: async () => readChoice(await getItem(CHOICE_KEY)) ?? null });
}

/** `undefined` goes back to the chooser. */
export async function choose(choice: DisplayChoice | undefined): Promise<void> {
  await setItem(CHOICE_KEY, choice ?? null);
  await reload([CHOICE_KEY]);
}
