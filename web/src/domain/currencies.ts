// The currencies that a venue may sell in, and their marks.

const CODES = `
  AED AFN ALL AMD AOA ARS AUD AWG AZN BAM BBD BDT BGN BHD BIF BMD BND BOB BRL BSD BTN BWP BYN BZD CAD CDF
  CHF CLP CNY COP CRC CUP CVE CZK DJF DKK DOP DZD EGP ERN ETB EUR FJD FKP GBP GEL GHS GIP GMD GNF GTQ GYD
  HKD HNL HTG HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES KGS KHR KMF KRW KWD KYD KZT LAK LBP LKR LRD LSL
  LYD MAD MDL MGA MKD MMK MNT MOP MRU MUR MVR MWK MXN MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP
  PKR PLN PYG QAR RON RSD RUB RWF SAR SBD SCR SDG SEK SGD SHP SLE SOS SRD SSP STN SYP SZL THB TJS TMT TND
  TOP TRY TTD TWD TZS UAH UGX USD UYU UZS VES VND VUV WST XAF XCD XOF XPF YER ZAR ZMW`;

/** Reads a table written as "KEY value, KEY value". */
function table(text: string): ReadonlyMap<string, string> {
  return new Map(text.split(",").map((row) => row.trim().split(" ") as [string, string]));
}

const MARKS = table(`
  AMD ֏, ARS $, AUD $, AZN ₼, BDT ৳, BGN лв, BND $, BRL R$, CAD $, CLP $, CNY ¥, COP $, CRC ₡, CZK Kč,
  DKK kr, EUR €, GBP £, GEL ₾, GHS ₵, HKD $, HUF Ft, IDR Rp, ILS ₪, INR ₹, ISK kr, JPY ¥, KES KSh, KRW ₩,
  KZT ₸, MKD ден, MNT ₮, MXN $, MYR RM, NGN ₦, NOK kr, NZD $, PEN S/, PHP ₱, PLN zł, PYG ₲, RON lei,
  RUB ₽, SEK kr, SGD $, THB ฿, TRY ₺, TWD $, TZS TSh, UAH ₴, USD $, VND ₫, ZAR R`);

/** For the dollars and yen that share a sign. */
const DISTINCT_MARKS = table(`
  SGD S$, HKD HK$, TWD NT$, CAD CA$, AUD A$, NZD NZ$, USD US$, BND BN$, MXN MX$, ARS AR$, CNY CN¥, JPY JP¥`);

const COUNTRY_CURRENCIES = table(`
  AE AED, AM AMD, AR ARS, AT EUR, AU AUD, AZ AZN, BE EUR, BG EUR, BR BRL, CA CAD, CH CHF, CN CNY, CY EUR,
  CZ CZK, DE EUR, DK DKK, EE EUR, EG EGP, ES EUR, FI EUR, FR EUR, GB GBP, GE GEL, GR EUR, HK HKD, HR EUR,
  HU HUF, ID IDR, IE EUR, IL ILS, IN INR, IS ISK, IT EUR, JP JPY, KE KES, KR KRW, KZ KZT, LT EUR, LU EUR,
  LV EUR, MK MKD, MT EUR, MX MXN, MY MYR, NL EUR, NO NOK, NZ NZD, PH PHP, PL PLN, PT EUR, QA QAR, RO RON,
  RS RSD, SA SAR, SE SEK, SG SGD, SI EUR, SK EUR, TH THB, TR TRY, TZ TZS, UA UAH, US USD, VN VND, ZA ZAR`);

export interface Currency {
  code: string;
  name: string;
  digits: number;
  /** Absent when the code is its only mark. */
  mark: string | undefined;
}

function platformFormat(currency: string, currencyDisplay?: "symbol" | "narrowSymbol") {
  try {
    return new Intl.NumberFormat("en", { style: "currency", currency, currencyDisplay });
  } catch {
    return undefined;
  }
}

function platformSymbol(code: string, display: "symbol" | "narrowSymbol"): string | undefined {
  const parts = platformFormat(code, display)?.formatToParts(0);
  return parts?.find(({ type }) => type === "currency")?.value;
}

function supportedCodes(): string[] {
  const known = new Set(Intl.supportedValuesOf("currency"));
  return CODES.split(/\s+/).filter((code) => known.has(code));
}

export function usualDigits(code: string): number {
  return platformFormat(code)?.resolvedOptions().maximumFractionDigits ?? 2;
}

export function currencyMark(code: string): string {
  return MARKS.get(code) ?? code;
}

export function currencyMarkChoices(code: string): string[] {
  const choices = [
    MARKS.get(code),
    platformSymbol(code, "narrowSymbol"),
    DISTINCT_MARKS.get(code),
    platformSymbol(code, "symbol"),
    code,
  ];
  return [...new Set(choices.filter((choice) => choice !== undefined))];
}

export function isSupportedCurrency(code: string): boolean {
  return supportedCodes().includes(code);
}

export function supportedCurrencies(language: string): Currency[] {
  const names = new Intl.DisplayNames(language, { type: "currency" });
  return supportedCodes().map((code) => ({
    code,
    name: names.of(code) ?? code,
    digits: usualDigits(code),
    mark: MARKS.get(code),
  }));
}

export function defaultCurrencyOf(country: string): string | undefined {
  return COUNTRY_CURRENCIES.get(country.toUpperCase());
}
