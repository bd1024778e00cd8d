// Which skin the kiosks wear when: the venue's rules, in priority order, over its everyday skin.

import { unwrap } from "@/native/answer";
import { commands, type KioskSkinRule } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { dates } from "../dates";
import { documentSetting, entry, saveSettings } from "../settings";

const KIOSK_SKIN_MAX_RULES = 40;

export interface SkinRule {
  id: string;
  name: string;
  /** A skin's hash, or null for the built-in one. */
  skin: string | null;
  from: string | null;
  to: string | null;
  /** 0 for Monday to 6 for Sunday; empty for every day. */
  weekdays: number[];
  hours: { start: number; end: number } | null;
}

/** A business date, its weekday and the minute of the venue's day. */
export interface ScheduleMoment {
  date: string;
  weekday: number;
  minute: number;
}

const hashPattern = /^[0-9a-f]{64}$/;
const oneOff = /^(\d{4})-(\d{2})-(\d{2})$/;
const yearly = /^(\d{2})-(\d{2})$/;

function isRealDay(year: number, month: number, day: number): boolean {
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

function dateForm(value: string): "once" | "yearly" | undefined {
  const once = oneOff.exec(value);
  if (once) return isRealDay(Number(once[1]), Number(once[2]), Number(once[3])) ? "once" : undefined;
  const every = yearly.exec(value);
  // A yearly day is tested against a leap year, so that 29 February is a day.
  if (every) return isRealDay(2024, Number(every[1]), Number(every[2])) ? "yearly" : undefined;
  return undefined;
}

const isMinute = (value: number) => value <= 1439;

function readRule(rule: KioskSkinRule): SkinRule | undefined {
  const { id, skin } = rule;
  if (!id || id.length > 64) return undefined;
  const name = rule.name?.trim().slice(0, 64);
  if (!name) return undefined;
  if (skin === undefined || (skin !== null && !hashPattern.test(skin))) return undefined;
  const from = rule.from ?? null;
  const to = rule.to ?? null;
  if ((from === null) !== (to === null)) return undefined;
  if (from !== null && to !== null) {
    const form = dateForm(from);
    if (!form || form !== dateForm(to)) return undefined;
    if (form === "once" && from > to) return undefined;
  }
  const weekdays = rule.weekdays ?? [];
  if (!weekdays.every((day) => day <= 6)) return undefined;
  let hours: SkinRule["hours"] = null;
  if (rule.hours) {
    const { start, end } = rule.hours;
    if (!isMinute(start) || !isMinute(end) || start === end) return undefined;
    hours = { start, end };
  }
  return {
    id,
    name,
    skin,
    from,
    to,
    weekdays: [...new Set(weekdays)].sort((a, b) => a - b),
    hours,
  };
}

/** The stored rules; one that does not read whole, or repeats an id, is left out. */
export const skinSchedule = documentSetting(venueSettings.kioskSkinSchedule, (stored) => {
  const rules: SkinRule[] = [];
  for (const candidate of stored.slice(0, KIOSK_SKIN_MAX_RULES)) {
    const rule = readRule(candidate);
    if (rule && !rules.some(({ id }) => id === rule.id)) rules.push(rule);
  }
  return rules;
});

export function ruleApplies(rule: SkinRule, moment: ScheduleMoment): boolean {
  if (rule.from !== null && rule.to !== null) {
    if (rule.from.length === 10) {
      if (moment.date < rule.from || moment.date > rule.to) return false;
    } else {
      const day = moment.date.slice(5);
      const inside =
        rule.from <= rule.to ? day >= rule.from && day <= rule.to : day >= rule.from || day <= rule.to;
      if (!inside) return false;
    }
  }
  if (rule.weekdays.length > 0 && !rule.weekdays.includes(moment.weekday)) return false;
  if (rule.hours) {
    const { start, end } = rule.hours;
    const inside =
      start < end
        ? moment.minute >= start && moment.minute < end
        : moment.minute >= start || moment.minute < end;
    if (!inside) return false;
  }
  return true;
}

/** A rule whose skin is no longer installed, which the schedule passes over. */
export function ruleBroken(rule: SkinRule, installed: readonly string[]): boolean {
  return rule.skin !== null && !installed.includes(rule.skin);
}

export interface Scheduled {
  skin: string | undefined;
  rule: SkinRule | undefined;
}

export function scheduledSkin(
  rules: readonly SkinRule[],
  everyday: string | undefined,
  installed: readonly string[],
  moment: ScheduleMoment,
): Scheduled {
  const rule = rules.find((candidate) => !ruleBroken(candidate, installed) && ruleApplies(candidate, moment));
  return rule ? { skin: rule.skin ?? undefined, rule } : { skin: everyday, rule: undefined };
}

function addDays(date: string, days: number): { date: string; weekday: number } {
  const moment = new Date(`${date}T12:00:00Z`);
  moment.setUTCDate(moment.getUTCDate() + days);
  return { date: moment.toISOString().slice(0, 10), weekday: (moment.getUTCDay() + 6) % 7 };
}

/** The first moment within a year at which the schedule wears another skin, with that skin and its rule. */
export function nextSkinChange(
  rules: readonly SkinRule[],
  everyday: string | undefined,
  installed: readonly string[],
  moment: ScheduleMoment,
): (Scheduled & { at: ScheduleMoment }) | undefined {
  const current = scheduledSkin(rules, everyday, installed, moment).skin;
  const edges = [
    ...new Set([0, ...rules.flatMap(({ hours }) => (hours ? [hours.start, hours.end] : []))]),
  ].sort((a, b) => a - b);
  for (let day = 0; day <= 366; day++) {
    const { date, weekday } = day === 0 ? moment : addDays(moment.date, day);
    for (const minute of edges) {
      if (day === 0 && minute <= moment.minute) continue;
      const at = { date, weekday, minute };
      const then = scheduledSkin(rules, everyday, installed, at);
      if (then.skin !== current) return { ...then, at };
    }
  }
  return undefined;
}

/** Now, as the schedule reads it: the business date, its weekday and the venue's minute of the day. */
export async function scheduleMoment(now = new Date()): Promise<ScheduleMoment | undefined> {
  const date = await unwrap(commands.getBusinessDate()).catch(() => undefined);
  if (typeof date !== "string" || !oneOff.test(date)) return undefined;
  return { date, weekday: addDays(date, 0).weekday, minute: dates().wallClock(now).minute };
}

export async function saveKioskSkinSchedule(rules: readonly SkinRule[]): Promise<void> {
  await saveSettings(entry(venueSettings.kioskSkinSchedule, rules.slice(0, KIOSK_SKIN_MAX_RULES)));
}
