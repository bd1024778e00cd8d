// Runs the recognizers a till is set up with, in their order; the first that claims a code decides.

import { recognizeGs1 } from "./gs1-recognizer";
import { recognizeHandoff } from "./handoff";
import type { Recognition, RecognizerContext, RecognizerId } from "./ticket";

const BY_ID = { handoff: recognizeHandoff, gs1: recognizeGs1 };

export function recognize(
  text: string,
  ids: readonly RecognizerId[],
  context: RecognizerContext,
): Recognition {
  for (const id of ids) {
    const recognition = BY_ID[id](text, context);
    if (recognition) return recognition;
  }
  return undefined;
}
