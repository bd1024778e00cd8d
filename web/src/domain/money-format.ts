// Amounts as text and back. An amount is always a whole number of the currency's minor units.

import { currencyMark } from "./currencies";
import type { CashRounding } from "./pricing/rounding";

export interface MoneyFormat {
  currency: string;
  digits: number;
  /** The venue's own mark for its currency. */
  mark?: string;
  currencyStyle: "symbol" | "code";
  symbolPosition: "before" | "after";
  decimalSeparator: "dot" | "comma";
  digitGrouping: boolean;
  cashRounding: CashRounding;
}

export const DEFAULT_MONEY_FORMAT: MoneyFormat = {
  currency: "USD",
  digits: 2,
  currencyStyle: "symbol",
  symbolPosition: "before",
  decimalSeparator: "dot",
  digitGrouping: true,
  cashRounding: { enabled: false, incrementMinor: 5 },
};

export function shownMark({ currency, currencyStyle, mark }: MoneyFormat): string {
  return currencyStyle === "code" ? currency : (mark ?? currencyMark(currency));
}

/** The bare number, as a field holds it and `parseMoney` reads it: "-1234.50". */
export function plainAmount(minor: number, digits: number, point = "."): string {
  const figures = String(Math.abs(minor)).padStart(digits + 1, "0");
  const number = digits === 0 ? figures : `${figures.slice(0, -digits)}${point}${figures.slice(-digits)}`;
  return minor < 0 ? `-${number}` : number;
}

/**
 * A hint's example of `major` whole units as one types it, with the currency's decimals and the venue's point:
 * 245.5 is "245,50" where the venue writes a comma, and "245" in a currency without decimals.
 */
export function exampleAmount(major: number, digits: number, point = "."): string {
  return plainAmount(Math.floor(major * 10 ** digits), digits, point);
}

/** The amount with its mark and no direction marks, for paper and for files. */
export function moneyText(minor: number, format: MoneyFormat): string {
  const [point, thousands] = format.decimalSeparator === "comma" ? [",", "."] : [".", ","];
  const [whole = "", fraction] = plainAmount(Math.abs(minor), format.digits).split(".");
  const grouped = format.digitGrouping ? whole.replace(/\B(?=(\d{3})+$)/g, thousands) : whole;
  const number = fraction ? `${grouped}${point}${fraction}` : grouped;

  const sign = minor < 0 ? "-" : "";
  if (format.symbolPosition === "after") return `${sign}${number} ${shownMark(format)}`;
  return `${sign}${shownMark(format)}${format.currencyStyle === "code" ? " " : ""}${number}`;
}

/** On a right-to-left page a figure is isolated, so that its sign stays in place. */
function isolated(text: string): string {
  return document.documentElement.dir === "rtl" ? `\u2066${text}\u2069` : text;
}

/** The amount for a screen. */
export function formatMoney(minor: number, format: MoneyFormat): string {
  return isolated(moneyText(minor, format));
}

/**
 * A figure that no line breaks inside: "+0.50 €" does not leave its mark on the next line, nor its sign on the
 * line before. Its spaces become no-break spaces and a word joiner holds a sign before a mark, so it is for screens
 * only.
 */
export function unbroken(text: string): string {
  // A sign keeps to a figure by itself; before a mark such as "€" a word joiner holds it.
  return text.replace(/^([+\u2212-])(?=\D)/u, "$1\u2060").replaceAll(" ", "\u00a0");
}

/** A change of price, such as an option's, for a screen: "+0.50 €", "−0.50 €", whole on one line. */
export function formatSignedMoney(minor: number, format: MoneyFormat): string {
  const sign = minor > 0 ? "+" : minor < 0 ? "\u2212" : "";
  return isolated(unbroken(`${sign}${moneyText(Math.abs(minor), format)}`));
}

/** What someone typed, in minor units. Nothing when it is not an amount with at most `digits` decimals. */
export function parseMoney(text: string, digits: number): number | undefined {
  const [, sign, whole = "", fraction = ""] = /^(-?)(\d*)(?:[.,](\d*))?$/.exec(text.trim()) ?? [];
  if (whole + fraction === "" || fraction.length > digits) return undefined;
  const minor = Number(whole + fraction.padEnd(digits, "0"));
  if (!Number.isSafeInteger(minor)) return undefined;
  return sign && minor !== 0 ? -minor : minor;
}
