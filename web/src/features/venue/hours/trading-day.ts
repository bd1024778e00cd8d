// The rules of the trading day's parts.

import { MINUTES_PER_DAY, minuteOf, timeOf } from "@/domain/calendar";
import { repeated } from "@/domain/lists";
import { type Daypart, daypartAt } from "@/domain/pricing/dayparts";
import { t } from "@/i18n";

export function daypartProblems(dayparts: readonly Daypart[]): string[] {
  const twice = repeated(dayparts, ({ id }) => id.trim());
  return dayparts.flatMap((daypart) => {
    const id = daypart.id.trim();
    const hasTimes = minuteOf(daypart.start) !== undefined && minuteOf(daypart.end) !== undefined;
    const found = [
      !id && "daypart_no_id",
      id && twice.includes(daypart) && "listed_twice",
      !hasTimes && "daypart_hhmm",
      hasTimes && daypart.start === daypart.end && "daypart_zero_length",
    ];
    const name = id || t("tessaron.hours.a_daypart");
    return found.flatMap((problem) => (problem ? t(`tessaron.hours.problem_${problem}`, { name }) : []));
  });
}

/** The windows of the day that no daypart covers. One that spans midnight is one window. */
export function uncoveredWindows(dayparts: readonly Daypart[]): { start: string; end: string }[] {
  const isFree = (minute: number) => daypartAt(dayparts, timeOf(minute)) === undefined;
  const minutes = Array.from({ length: MINUTES_PER_DAY }, (_, minute) => minute);
  if (minutes.every(isFree)) return [{ start: "00:00", end: "24:00" }];

  return minutes
    .filter((minute) => isFree(minute) && !isFree(minute - 1))
    .map((start) => {
      let end = start;
      while (isFree(end)) end++;
      return { start: timeOf(start), end: timeOf(end) };
    });
}
