// What the ids that sales are filed under are called on screen.

import { product } from "@/base/product";
import { hasText, t } from "@/i18n";
import { platformLabel } from "./external-order/platform-label";

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export function textOr(key: string, fallback: string): string {
  return hasText(key) ? t(key) : fallback;
}

export function channelName(channel: string): string {
  return textOr(`tessaron.channel.${channel}`, channel);
}

export function daypartName(id: string): string {
  return textOr(`tessaron.daypart.${id}`, capitalised(id.replace(/[-_\s]+/g, " ").trim()));
}

/** "direct" is the venue's own online ordering, called by the product's name. */
export function platformName(platform: string): string {
  return platform === "direct" ? product.name : platformLabel(platform);
}
