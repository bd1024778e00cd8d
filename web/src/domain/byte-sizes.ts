// A size of a file or a folder as people read it, in the units and the number format of their language.

import { regionTagOf } from "@/i18n";

const UNITS = ["kilobyte", "megabyte", "gigabyte"] as const;

/** "812 kB", "1.4 GB"; below a kilobyte in its fractions, "0.3 kB". */
export function formatBytes(bytes: number, language: string): string {
  const step = UNITS.findIndex((_, index) => bytes < 1000 ** (index + 2));
  const index = step < 0 ? UNITS.length - 1 : step;
  const amount = bytes / 1000 ** (index + 1);
  const maximumFractionDigits = amount < 100 ? 1 : 0;
  return amount.toLocaleString(regionTagOf(language), {
    style: "unit",
    unit: UNITS[index],
    maximumFractionDigits,
  });
}
