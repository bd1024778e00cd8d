import { productSkin, skin } from "./skin";
import type { AssetKey, SkinAssets } from "./skin-document";

const shippedFiles = import.meta.glob<string>("../../base/skins/*/*.svg", {
  eager: true,
  query: "?url",
  import: "default",
});

/** A skin with any of these has an identity of its own, and never borrows the product's art. */
const IDENTITY_KEYS: AssetKey[] = ["mark", "wordmark", "wordmark-dark", "icon"];

function resolveAsset(skinId: string, value: string): string | undefined {
  return value.startsWith("data:") ? value : shippedFiles[`../../base/skins/${skinId}/${value}`];
}

function brandAssetFrom(
  assets: SkinAssets | undefined,
  key: AssetKey,
  resolve: (value: string) => string | undefined,
  fallback: (key: AssetKey) => string | undefined,
): string | undefined {
  const own = assets?.[key];
  if (typeof own === "string") return resolve(own);
  return IDENTITY_KEYS.some((identityKey) => assets?.[identityKey]) ? undefined : fallback(key);
}

/** The image source of the product's own art. */
export function productAsset(key: AssetKey): string | undefined {
  const value = productSkin.assets?.[key];
  return value && resolveAsset(productSkin.id, value);
}

/** The image source of the art of the skin in force. */
export function brandAsset(key: AssetKey): string | undefined {
  return brandAssetFrom(skin.assets, key, (value) => resolveAsset(skin.id, value), productAsset);
}
