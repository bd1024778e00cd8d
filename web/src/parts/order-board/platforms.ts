// How the board tells platforms apart: their names, their brand colours, and the brands they sell under.

import { platformLabel } from "@/domain/external-order/platform-label";
import type { ExternalOrderView } from "@/native/bindings.gen";

/** The platforms' own colours: data about the platform, not the till's theme. */
const BRAND_COLOURS: Record<string, string> = {
  wolt: "#009de0",
  glovo: "#ffc244",
  bolt: "#34d186",
  deliveroo: "#00ccbc",
  deliveryhero: "#d6d3d1",
  ubereats: "#06c167",
  direct: "#8E553C",
};

const UNKNOWN_COLOUR = "#9ca3af";

export function platformColour(platform: string): string {
  return BRAND_COLOURS[platform] ?? UNKNOWN_COLOUR;
}

/** A colour light enough to need dark ink on it. */
export function wantsDarkInk(colour: string): boolean {
  const value = Number.parseInt(colour.slice(1), 16);
  const [r, g, b] = [(value >> 16) & 255, (value >> 8) & 255, value & 255];
  return 0.299 * r + 0.587 * g + 0.114 * b > 160;
}

/** The brands of the delivery groups, by the first part of their key. */
const GROUP_BRANDS: Record<string, string> = {
  TB: "talabat",
  FP: "foodpanda",
  FO: "foodora",
  LH: "Lieferheld",
};

/** The name an order's platform goes by: the brand it came through, else the platform. */
export function platformBrandName(order: Pick<ExternalOrderView, "platform" | "platformBrand">): string {
  const brand = order.platformBrand;
  if (!brand) return platformLabel(order.platform);
  const group = GROUP_BRANDS[brand.key.split("_")[0]?.toUpperCase() ?? ""];
  return group ?? (brand.name || brand.key);
}
