import { isFields } from "@/base/fields";

export type AssetKey =
  "mark" | "wordmark" | "wordmark-dark" | "icon" | "splash" | "splash-dark" | "receipt-logo";
export type SkinAssets = Partial<Record<AssetKey, string>>;

/** Colours by name, each "#rrggbb". Only these three are certain in a served skin. */
export interface Palette extends Partial<Record<string, string>> {
  background: string;
  text: string;
  primary: string;
}

/** How the product looks and what it calls itself. */
export interface Skin {
  id: string;
  label?: string;
  productName: string;
  shortName?: string;
  updateChannel?: string;
  vendor: string;
  selectable?: boolean;
  radius?: "none";
  chrome?: "bevel";
  colors: { "brand-background": string; light: Palette; dark: Palette };
  assets?: SkinAssets;
  receipt?: { headerLines: string[]; footerLines: string[] };
}

const isText = (value: unknown): value is string => typeof value === "string";

function isPalette(value: unknown): value is Palette {
  return isFields(value) && isText(value.background) && isText(value.text) && isText(value.primary);
}

function isColors(value: unknown): value is Skin["colors"] {
  return (
    isFields(value) && isText(value["brand-background"]) && isPalette(value.light) && isPalette(value.dark)
  );
}

function parseOrNothing(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The skin that a back office serves, or nothing when its document is unusable. */
export function servedSkinFromDoc(text: string | null | undefined): Skin | undefined {
  const served = parseOrNothing(text ?? "");
  if (!isFields(served)) return undefined;
  const { id, productName, colors } = served;
  if (!isText(id) || !id.trim() || !isText(productName) || !productName || !isColors(colors))
    return undefined;

  return {
    id,
    label: isText(served.label) ? served.label : undefined,
    productName,
    vendor: isText(served.vendor) ? served.vendor : "",
    selectable: false,
    radius: served.radius === "none" ? "none" : undefined,
    chrome: served.chrome === "bevel" ? "bevel" : undefined,
    colors,
    assets: isFields(served.assets) ? served.assets : undefined,
  };
}
