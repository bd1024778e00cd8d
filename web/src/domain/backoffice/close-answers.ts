// What the back office answered to a day's close, in the screen's words. It answers "CODE" or "CODE: detail"; a code
// that the screens know is said in their words, with its detail after it, and any other answer stays as it came.

import { textOr } from "@/domain/labels";

/** The back office answers "CODE" or "CODE: detail". */
export function readCloseAnswer(answer: string): { code: string; detail: string } {
  const [code = "", ...rest] = answer.split(":");
  return { code: code.trim(), detail: rest.join(":").trim() };
}

/** A refusal (`err`) or a warning (`warn`) of the back office about a close, in the screen's language. */
export function closeAnswerText(kind: "err" | "warn", answer: string): string {
  const { code, detail } = readCloseAnswer(answer);
  const known = textOr(`tessaron.register.close_${kind}_${code.toLowerCase()}`, "");
  return known ? [known, detail].filter(Boolean).join(" — ") : answer;
}
