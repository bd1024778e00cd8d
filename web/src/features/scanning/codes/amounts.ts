// Amounts written on codes, in the minor units of the currency they name.

const NO_DECIMALS = "BIF CLP DJF GNF ISK JPY KMF KRW PYG RWF UGX UYI VND VUV XAF XOF XPF".split(" ");
const THREE_DECIMALS = "BHD IQD JOD KWD LYD OMR TND".split(" ");

/** The ISO 4217 numeric codes that this terminal knows. */
const NUMERIC_CODES: Record<string, string> = {
  "008": "ALL",
  "051": "AMD",
  "156": "CNY",
  "203": "CZK",
  "208": "DKK",
  "348": "HUF",
  "356": "INR",
  "376": "ILS",
  "392": "JPY",
  "398": "KZT",
  "410": "KRW",
  "414": "KWD",
  "417": "KGS",
  "498": "MDL",
  "578": "NOK",
  "634": "QAR",
  "643": "RUB",
  "682": "SAR",
  "702": "SGD",
  "752": "SEK",
  "756": "CHF",
  "764": "THB",
  "784": "AED",
  "818": "EGP",
  "826": "GBP",
  "840": "USD",
  "860": "UZS",
  "901": "TWD",
  "934": "TMT",
  "944": "AZN",
  "946": "RON",
  "949": "TRY",
  "972": "TJS",
  "975": "BGN",
  "978": "EUR",
  "980": "UAH",
  "981": "GEL",
  "985": "PLN",
  "986": "BRL",
};

function minorDigits(currency: string): number {
  const code = currency.toUpperCase();
  if (NO_DECIMALS.includes(code)) return 0;
  return THREE_DECIMALS.includes(code) ? 3 : 2;
}

export function currencyOfNumeric(numeric: string): string | undefined {
  return NUMERIC_CODES[numeric];
}

/** Digits with `decimals` of them after the point, in minor units; nothing when that is not exact. */
export function toMinor(digits: string, decimals: number, currency: string): number | undefined {
  if (!/^\d+$/.test(digits)) return undefined;
  const shift = minorDigits(currency) - decimals;
  const value = BigInt(digits);
  const ten = 10n ** BigInt(Math.abs(shift));
  if (shift < 0 && value % ten !== 0n) return undefined;
  const minor = shift >= 0 ? value * ten : value / ten;
  return minor <= BigInt(Number.MAX_SAFE_INTEGER) ? Number(minor) : undefined;
}
