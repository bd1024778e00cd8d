// The reasons a venue gives most for refusing an order. The platform is told them in English whatever the
// screen's language, and that is what the order keeps; a screen says them again in its own words.

import { t } from "@/i18n";

/** What the order board sends, and the key of its words on the screen. */
export const BOARD_REJECT_REASONS = [
  ["Item out of stock", "tessaron.order_board.reason_out_of_stock"],
  ["Too busy right now — cannot prepare this in time", "tessaron.order_board.reason_too_busy"],
  ["Closing soon — cannot prepare this before we close", "tessaron.order_board.reason_closing_soon"],
] as const;

/** What the kitchen's review sends, by the reason chosen. */
export const KITCHEN_REJECT_WORDS = {
  out_of_stock: "Out of stock",
  too_busy: "Too busy right now",
  closing_soon: "Closing soon",
} as const;

const SCREEN_WORDS = new Map<string, string>([
  ...BOARD_REJECT_REASONS,
  ...Object.entries(KITCHEN_REJECT_WORDS).map(
    ([reason, words]) => [words, `tessaron.kds.reject_reason_${reason}`] as const,
  ),
]);

/** A refusal's reason as the screen says it: a reason of the list in its words, one typed as it was typed. */
export function rejectReasonText(sent: string): string {
  const key = SCREEN_WORDS.get(sent.trim());
  return key ? t(key) : sent;
}
