import { decimalSeparator } from "./measures";
import { type CurrencyStamp, inCurrency, useMoneyFormat } from "./money";
import { exampleAmount, parseMoney, plainAmount, shownMark } from "./money-format";

/** What a keypad or a field needs to take an amount in the venue's currency, or in an order's own. */
export function useMoneyEntry(stamp?: CurrencyStamp) {
  const format = inCurrency(useMoneyFormat(), stamp);
  const separator = decimalSeparator();
  return {
    /** The currency's mark, and whether it stands before the figure, as the venue writes its amounts. */
    mark: { text: shownMark(format), before: format.symbolPosition === "before" },
    /** Spread onto a `Numpad`. */
    keys: { allowDecimal: format.digits > 0, maxDecimals: format.digits, decimalSeparator: separator },
    parse: (text: string) => parseMoney(text, format.digits),
    write: (minor: number) => plainAmount(minor, format.digits, separator),
    /** `major` whole units as a hint's example, typed as `parse` reads it: "245,50". */
    example: (major: number) => exampleAmount(major, format.digits, separator),
  };
}
