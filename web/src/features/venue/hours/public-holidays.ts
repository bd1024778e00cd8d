import type { Holiday } from "@/domain/venue/locale";

const KINDS = ["public", "bank", "observance"];

/** One a date. The calendar of all countries is large, so it is loaded only when it is asked. */
export async function holidaysOf(country: string, year: number, inEnglish: boolean): Promise<Holiday[]> {
  const { default: Calendar } = await import("date-holidays");
  const found = new Calendar(country)
    .getHolidays(year, inEnglish ? "en" : undefined)
    .filter(({ type }) => KINDS.includes(type))
    .map(({ date, name }) => ({ date: date.slice(0, 10), name }));
  return found.filter(({ date }, index) => found.findIndex((other) => other.date === date) === index);
}
