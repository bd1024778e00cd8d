import { create } from "zustand";
import { dateOf, isCalendarDate, noonOf } from "@/base/dates";
import { currentLanguage } from "@/i18n";

/** What the kit needs to know of the venue and the device, which the app tells it with `configureUi`. */
interface UiEnvironment {
  /** Writes a "YYYY-MM-DD" date for people. */
  formatDate: (date: string) => string;
  today: () => string;
  /** How a date is typed, such as "DD.MM.YYYY". */
  datePattern: string;
  /** A date typed in `datePattern` as "YYYY-MM-DD"; nothing when it is none. */
  parseDate: (text: string) => string | undefined;
  /** The first column of a calendar; 0 is Monday. */
  firstWeekday: number;
  /** Shows or hides the on-screen keyboard, on a device that has no other. */
  toggleKeyboard: (() => void) | undefined;
}

export const useUiEnvironment = create<UiEnvironment>(() => ({
  formatDate: (date) =>
    noonOf(date).toLocaleDateString(currentLanguage(), { dateStyle: "medium", timeZone: "UTC" }),
  today: () => dateOf(new Date(Date.now() - new Date().getTimezoneOffset() * 60_000)),
  datePattern: "YYYY-MM-DD",
  parseDate: (text) => (isCalendarDate(text.trim()) ? text.trim() : undefined),
  firstWeekday: 0,
  toggleKeyboard: undefined,
}));

export function configureUi(changes: Partial<UiEnvironment>) {
  useUiEnvironment.setState(changes);
}
