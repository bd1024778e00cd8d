// Exact conversions between the units that labels and scales weigh in and those that items are sold by.

type Factor = readonly [multiply: number, divide: number];

const LABEL_FACTORS: Record<string, Record<string, Factor>> = {
  kg: { kg: [1, 1], g: [1000, 1], jin: [2, 1] },
  lb: { lb: [1, 1], oz: [16, 1] },
  l: { l: [1, 1], ml: [1000, 1] },
};

const SCALE_FACTORS: Record<string, Record<string, Factor>> = {
  kg: { kg: [1, 1], g: [1000, 1], jin: [2, 1] },
  g: { g: [1, 1], kg: [1, 1000], jin: [1, 500] },
  mg: { g: [1, 1000], kg: [1, 1000000] },
  lb: { lb: [1, 1], oz: [16, 1] },
  oz: { oz: [1, 1], lb: [1, 16] },
};

function convert(table: typeof LABEL_FACTORS, milli: number, from: string, to: string): number | undefined {
  const factor = table[from]?.[to];
  if (!factor) return undefined;
  const scaled = milli * factor[0];
  if (scaled % factor[1] !== 0) return undefined;
  const converted = scaled / factor[1];
  return Number.isSafeInteger(converted) ? converted : undefined;
}

/** A label's amount in the unit the product is sold by; nothing when the two do not convert. */
export const labelAmountIn = (milli: number, labelUnit: string, soldBy: string) =>
  convert(LABEL_FACTORS, milli, labelUnit, soldBy);

/** A scale's reading in the unit the product is sold by; nothing unless that is exact. */
export const readingIn = (milli: number, scaleUnit: string, soldBy: string) =>
  convert(SCALE_FACTORS, milli, scaleUnit, soldBy);
