import { useId, useState } from "react";
import { asChoice } from "@/domain/json-readers";
import { usePreferences } from "@/domain/preferences";
import { unwrap } from "@/native/answer";
import type { EventFilter } from "@/native/events";
import { useNative } from "@/native/query";
import { type Range, ROLLING_PRESETS, rollingRange } from "./range";

export interface TabProps {
  /** The current business date. */
  today: string;
}

/**
 * Reads a report for these arguments. The last figures stay until the new ones are there, but nothing is kept
 * from an earlier visit.
 */
export function useReport<T>(args: readonly unknown[], read: () => Promise<T>, reloadOn?: EventFilter) {
  const visit = useId();
  return useNative({ key: ["reports", visit, ...args], read, reloadOn }, { keepPrevious: true });
}

/** For a read whose failure only leaves its panel empty. */
export function rowsOrNone<Row>(answer: Parameters<typeof unwrap<Row[]>>[0]): Promise<Row[]> {
  return unwrap(answer).catch(() => []);
}

/** A tab's range, which starts on the one that this device prefers. */
export function useRange(today: string) {
  const preferred = usePreferences(({ reports }) => reports.defaultRange);
  return useState<Range>(() => rollingRange(asChoice(preferred, ROLLING_PRESETS) ?? "last7", today));
}
