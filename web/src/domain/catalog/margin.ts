import { roundedQuotient } from "../measures";

/** What is left of a price once its VAT and its cost are taken out. */
export function marginOf(priceMinor: number, costMinor: number, vatBp: number) {
  const netMinor = roundedQuotient(BigInt(priceMinor) * 10000n, BigInt(10000 + vatBp));
  const marginMinor = netMinor - costMinor;
  return { netMinor, marginMinor, percent: netMinor > 0 ? (marginMinor / netMinor) * 100 : undefined };
}
