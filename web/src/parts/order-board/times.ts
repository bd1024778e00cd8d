// How the order board writes times: how long ago, the gap between two steps, a countdown, a weight.

import { DAY_MS, HOUR_MS, MINUTE_MS, twoDigits } from "@/domain/calendar";
import { quantityText } from "@/domain/measures";
import { t } from "@/i18n";

/** "just now", "5 min ago", "3 h ago"; nothing from a day on. */
export function ago(atMs: number, nowMs: number): string {
  const elapsed = Math.max(0, nowMs - atMs);
  if (elapsed < MINUTE_MS) return t("tessaron.order_board.just_now");
  if (elapsed < HOUR_MS)
    return t("tessaron.order_board.minutes_ago", { minutes: Math.floor(elapsed / MINUTE_MS) });
  if (elapsed < DAY_MS) return t("tessaron.order_board.hours_ago", { hours: Math.floor(elapsed / HOUR_MS) });
  return "";
}

/** "+<1 min", "+12 min", "+1 h 05 min". */
export function gap(ms: number): string {
  if (ms < MINUTE_MS) return "+<1 min";
  if (ms < HOUR_MS) return `+${Math.floor(ms / MINUTE_MS)} min`;
  return `+${Math.floor(ms / HOUR_MS)} h ${twoDigits(Math.floor((ms % HOUR_MS) / MINUTE_MS))} min`;
}

/** "<1 m", "12 m", "1 h 05 m". */
export function stepDuration(ms: number): string {
  if (ms < MINUTE_MS) return "<1 m";
  if (ms < HOUR_MS) return `${Math.floor(ms / MINUTE_MS)} m`;
  return `${Math.floor(ms / HOUR_MS)} h ${twoDigits(Math.floor((ms % HOUR_MS) / MINUTE_MS))} m`;
}

/** A countdown's size, "04:05" or "1:02:03", whichever side of zero it is. */
export function countdownText(seconds: number): string {
  const whole = Math.abs(Math.trunc(seconds));
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const rest = whole % 60;
  return hours > 0
    ? `${hours}:${twoDigits(minutes)}:${twoDigits(rest)}`
    : `${twoDigits(minutes)}:${twoDigits(rest)}`;
}

/** "850 g", "1 kg", "1.2 kg". */
export function weightLabel(grams: number): string {
  if (grams < 1000) return `${Math.round(grams)} g`;
  const kilograms = Math.round(grams / 100) / 10;
  return `${Number.isInteger(kilograms) ? kilograms : kilograms.toFixed(1)} kg`;
}

/** How much of a line sold by measure: a weight as above, any other unit as its quantity and symbol. */
export function measureLabel(milli: number, unit: string): string {
  if (unit === "kg") return weightLabel(milli);
  if (unit === "g") return weightLabel(milli / 1000);
  return quantityText(milli, unit);
}
