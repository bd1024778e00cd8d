// GS1 codes that carry a price: one line at that price.

import { IDENTITY_AIS, isPlainGtin, parseGs1 } from "@/domain/gs1";
import { currencyOfNumeric, toMinor } from "./amounts";
import { type Recognition, type RecognizerContext, rejected } from "./ticket";

const META_AIS: [string, string][] = [
  ["10", "lot"],
  ["21", "serial"],
  ["17", "expiry"],
  ["11", "produced"],
  ["30", "count"],
  ["3103", "netWeightKg"],
  ["422", "originCountry"],
];

type Price = { minor: number } | Recognition;

function priceOf(elements: ReadonlyMap<string, string>, venueCurrency: string): Price | undefined {
  for (let decimals = 0; decimals <= 9; decimals++) {
    const local = elements.get(`392${decimals}`);
    if (local !== undefined) {
      const minor = toMinor(local, decimals, venueCurrency);
      return minor === undefined ? rejected("bad_amount") : { minor };
    }
    const foreign = elements.get(`393${decimals}`);
    if (foreign !== undefined) {
      if (!/^\d{4,}$/.test(foreign)) return rejected("bad_amount");
      const numeric = foreign.slice(0, 3);
      const currency = currencyOfNumeric(numeric);
      if (!currency) return rejected("currency_unknown", { numeric });
      if (currency !== venueCurrency)
        return rejected("currency_mismatch", { ticket: currency, venue: venueCurrency });
      const minor = toMinor(foreign.slice(3), decimals, venueCurrency);
      return minor === undefined ? rejected("bad_amount") : { minor };
    }
  }
  return undefined;
}

export function recognizeGs1(scanned: string, { currency }: RecognizerContext): Recognition {
  // A product's own number reads as an element string too, but it is for the catalog to look up.
  if (isPlainGtin(scanned)) return undefined;
  const elements = parseGs1(scanned);
  if (!elements) return undefined;
  const identity = IDENTITY_AIS.find((ai) => elements.has(ai));
  if (!identity) return rejected("no_identity");
  const code = elements.get(identity) as string;
  const price = priceOf(elements, currency);
  if (!price) return rejected("no_price", { code });
  if (!("minor" in price)) return price;

  const meta = Object.fromEntries(
    META_AIS.flatMap(([ai, key]) => (elements.has(ai) ? [[key, elements.get(ai) as string]] : [])),
  );
  const serial = elements.get("21");
  return {
    ticket: {
      recognizer: "gs1",
      src: "gs1",
      currency,
      ...(serial !== undefined && { ref: `gs1:${identity}.${code}:${serial}` }),
      lines: [
        {
          sku: identity === "01" ? code : `${identity}.${code}`,
          name: code,
          qty: 1,
          unitPriceMinor: price.minor,
          ...(Object.keys(meta).length > 0 && { meta }),
        },
      ],
    },
  };
}
