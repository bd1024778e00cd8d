// The chat services a customer's phone number probably has, by what is usual in the number's country.

const MESSENGERS = ["whatsapp", "telegram", "viber", "line", "kakaotalk"] as const;
export type Messenger = (typeof MESSENGERS)[number];

/** Estimated shares in percent; a country names those that differ from the default. */
const DEFAULT_SHARES: Record<Messenger, number> = {
  whatsapp: 60,
  telegram: 20,
  viber: 4,
  line: 1,
  kakaotalk: 1,
};

type Shares = Partial<Record<Messenger, number>>;
const w = (whatsapp: number, rest: Shares = {}): Shares => ({ whatsapp, ...rest });

// biome-ignore format: a country a row
const COUNTRIES: Record<string, { code: string; shares: Shares }> = {
  GE: { code: "995", shares: w(70, { viber: 55, telegram: 35 }) },
  RU: { code: "7", shares: w(75, { telegram: 65, viber: 30 }) },
  UA: { code: "380", shares: w(40, { viber: 75, telegram: 70 }) },
  AM: { code: "374", shares: w(70, { viber: 60, telegram: 45 }) },
  AZ: { code: "994", shares: w(85, { telegram: 40, viber: 20 }) },
  TR: { code: "90", shares: w(90, { telegram: 40 }) },
  KZ: { code: "77", shares: w(85, { telegram: 55 }) },
  BY: { code: "375", shares: w(35, { viber: 65, telegram: 60 }) },
  MD: { code: "373", shares: w(50, { viber: 60, telegram: 35 }) },
  BG: { code: "359", shares: w(45, { viber: 55, telegram: 20 }) },
  RS: { code: "381", shares: w(45, { viber: 60, telegram: 20 }) },
  HR: { code: "385", shares: w(75, { viber: 40 }) },
  BA: { code: "387", shares: w(50, { viber: 60 }) },
  GR: { code: "30", shares: w(60, { viber: 50, telegram: 15 }) },
  DE: { code: "49", shares: w(90, { telegram: 30, viber: 3 }) },
  FR: { code: "33", shares: w(85, { telegram: 25 }) },
  ES: { code: "34", shares: w(90, { telegram: 35 }) },
  IT: { code: "39", shares: w(90, { telegram: 30 }) },
  GB: { code: "44", shares: w(80, { telegram: 20 }) },
  NL: { code: "31", shares: w(90, { telegram: 20 }) },
  PL: { code: "48", shares: w(75, { telegram: 20 }) },
  US: { code: "1", shares: w(30, { telegram: 15, viber: 2 }) },
  BR: { code: "55", shares: w(96, { telegram: 45 }) },
  IN: { code: "91", shares: w(95, { telegram: 40 }) },
  IL: { code: "972", shares: w(95, { telegram: 45 }) },
  AE: { code: "971", shares: w(90, { telegram: 40 }) },
  JP: { code: "81", shares: w(15, { line: 80, telegram: 5 }) },
  KR: { code: "82", shares: w(8, { kakaotalk: 90, line: 15, telegram: 15 }) },
  TH: { code: "66", shares: w(20, { line: 85, telegram: 10 }) },
  TW: { code: "886", shares: w(15, { line: 90, telegram: 10 }) },
  CN: { code: "86", shares: w(5, { telegram: 5 }) },
};

/** Calling codes of countries whose shares are the default ones. */
// biome-ignore format: a line of countries
const OTHER_CODES: Record<string, string> = {
  EE: "372", LV: "371", LT: "370", FI: "358", SE: "46", NO: "47", DK: "45", IS: "354", IE: "353", PT: "351",
  BE: "32", LU: "352", CH: "41", AT: "43", CZ: "420", SK: "421", HU: "36", RO: "40", SI: "386", ME: "382",
  MK: "389", AL: "355", XK: "383", CY: "357", MT: "356", EG: "20", MA: "212", TN: "216", DZ: "213", SA: "966",
  QA: "974", KW: "965", BH: "973", OM: "968", JO: "962", LB: "961", IQ: "964", IR: "98", PK: "92", BD: "880",
  LK: "94", NP: "977", SG: "65", MY: "60", ID: "62", PH: "63", VN: "84", HK: "852", AU: "61", NZ: "64",
  ZA: "27", NG: "234", KE: "254", GH: "233", MX: "52", AR: "54", CL: "56", CO: "57", PE: "51", UZ: "998",
  KG: "996", TJ: "992", TM: "993", MN: "976",
};

const LEAST_SHARE = 5;

/** The number in international form, digits only after the "+"; none unless it is one. */
export function internationalNumber(phone: string): string | undefined {
  const compact = phone.replace(/[\s\-.()]/g, "");
  const digits = compact.startsWith("+")
    ? compact.slice(1)
    : compact.startsWith("00")
      ? compact.slice(2)
      : undefined;
  return digits !== undefined && /^\d{7,15}$/.test(digits) ? digits : undefined;
}

/** The country of an international number, by the longest calling code that starts it. */
export function countryOf(digits: string): string | undefined {
  let best: { country: string; length: number } | undefined;
  const codes = [
    ...Object.entries(COUNTRIES).map(([country, { code }]) => [country, code] as const),
    ...Object.entries(OTHER_CODES),
  ];
  for (const [country, code] of codes) {
    if (digits.startsWith(code) && code.length > (best?.length ?? 0)) best = { country, length: code.length };
  }
  return best?.country;
}

export interface MessengerLink {
  messenger: Messenger;
  share: number;
  /** What the QR code holds: the chat's link, or the number where the service has no such link. */
  target: string;
  /** Whether `target` opens a chat. */
  opensChat: boolean;
}

function chatLink(messenger: Messenger, digits: string): string | undefined {
  if (messenger === "whatsapp") return `https://wa.me/${digits}`;
  if (messenger === "telegram") return `https://t.me/+${digits}`;
  if (messenger === "viber") return `viber://chat?number=%2B${digits}`;
  return undefined;
}

/** WhatsApp always, then the others used by at least 5 % in the number's country, most used first. */
export function messengerLinks(phone: string): MessengerLink[] {
  const digits = internationalNumber(phone);
  if (!digits) return [];
  const country = countryOf(digits);
  const own = country ? (COUNTRIES[country]?.shares ?? {}) : {};
  const shares = { ...DEFAULT_SHARES, ...own };
  // Equal shares keep the order in which the country names them.
  const named = [...(Object.keys(own) as Messenger[]), ...MESSENGERS];
  const others = MESSENGERS.filter(
    (messenger) => messenger !== "whatsapp" && shares[messenger] >= LEAST_SHARE,
  ).sort((a, b) => shares[b] - shares[a] || named.indexOf(a) - named.indexOf(b));
  return (["whatsapp", ...others] as Messenger[]).map((messenger) => {
    const link = chatLink(messenger, digits);
    return {
      messenger,
      share: shares[messenger],
      target: link ?? `+${digits}`,
      opensChat: link !== undefined,
    };
  });
}

/** The flag of a two-letter country code. */
export function flagOf(country: string): string {
  return [...country.toUpperCase()]
    .map((letter) => String.fromCodePoint(0x1f1e6 + letter.charCodeAt(0) - 65))
    .join("");
}
