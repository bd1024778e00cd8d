// A box that takes no more characters than the native side will: what would not fit is never typed, so it
// is never refused afterwards. Near the limit the box says how much is left; a paste that was cut says so.

import { useId, useState } from "react";
import { currentLocale, useT } from "@/i18n";
import { cn } from "../cn";

/** Characters as the native side counts them: code points, so that an emoji is one. */
export function charCount(text: string): number {
  let count = 0;
  for (const _ of text) count++;
  return count;
}

export interface FittedText {
  text: string;
  /** Some of what was typed or pasted was left out. */
  cut: boolean;
  /** Where the caret belongs, in the box's own units, when the text is not what was typed. */
  caret: number;
}

/**
 * What a change from `before` to `after` comes to in a box of at most `limit` characters. What was typed or
 * pasted is cut to fit, and what stood before and after it stays. Taking away is always allowed, even from a
 * text that was longer than the limit before it had one.
 */
export function fitText(before: string, after: string, limit: number): FittedText {
  const was = [...before];
  const now = [...after];
  if (now.length <= limit || now.length <= was.length)
    return { text: after, cut: false, caret: after.length };

  let start = 0;
  while (start < was.length && was[start] === now[start]) start++;
  let end = 0;
  while (end < was.length - start && was[was.length - 1 - end] === now[now.length - 1 - end]) end++;

  const inserted = now.slice(start, now.length - end);
  const room = Math.max(0, limit - (now.length - inserted.length));
  const head = [...now.slice(0, start), ...inserted.slice(0, room)].join("");
  return {
    text: head + now.slice(now.length - end).join(""),
    cut: inserted.length > room,
    caret: head.length,
  };
}

/** From this share of the limit on, the box says how many characters it holds. */
const NEAR_THE_LIMIT = 0.8;

/** Ties a text box to its limit. `value` is the box's text when its owner holds it. */
export function useTextLimit(limit: number | undefined, value: unknown) {
  const t = useT("common");
  const id = useId();
  const [cut, setCut] = useState(false);
  const [typed, setTyped] = useState("");
  const text = typeof value === "string" ? value : typed;

  /** Makes the box's new text fit, before anyone is told of it. */
  function fit(box: HTMLInputElement | HTMLTextAreaElement) {
    if (limit === undefined) return;
    const fitted = fitText(text, box.value, limit);
    if (fitted.text !== box.value) {
      box.value = fitted.text;
      // Boxes of some types have no caret to place.
      try {
        box.setSelectionRange(fitted.caret, fitted.caret);
      } catch {}
    }
    setTyped(fitted.text);
    setCut(fitted.cut);
  }

  const count = charCount(text);
  const shown = limit !== undefined && (cut || count >= limit * NEAR_THE_LIMIT);
  const number = (figure: number) => figure.toLocaleString(currentLocale());
  const note =
    limit === undefined ? null : (
      <p
        id={`${id}-count`}
        aria-live="polite"
        data-slot="text-count"
        className={cn(
          "text-end text-caption tabular-nums",
          cut || count >= limit ? "text-status-warn-fg" : "text-fg-muted",
          !shown && "hidden",
        )}
      >
        {shown &&
          (cut ? t("text_cut", { limit: number(limit) }) : t("text_count", { count, limit: number(limit) }))}
      </p>
    );
  return { fit, note, describedBy: shown ? `${id}-count` : undefined };
}
