// What a kitchen card says of its order: where it goes, who it is for, and when it is due.

import { platformLabel } from "@/domain/external-order/platform-label";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { orderPlace } from "@/domain/orders/describe";
import { t } from "@/i18n";
import type { KdsTicketView } from "@/native/bindings.gen";

/** Whether the platform lets the courier know that the food is a minute away. */
export function supportsAlmostReady(platform: string | null): boolean {
  return platform !== null && platformCapabilities(platform).supportsReadySoon === true;
}

/** A platform's tab leads with the platform's name, which its badge already shows. */
function withoutPlatform(tabName: string, platform: string): string {
  const lower = tabName.toLowerCase();
  for (const prefix of [platformLabel(platform), platform]) {
    if (lower.startsWith(prefix.toLowerCase())) {
      const rest = tabName.slice(prefix.length).replace(/^[\s:·-]+/, "");
      if (rest) return rest;
    }
  }
  return tabName;
}

/** The table, else the tab (a platform's without its name), else the kind of order. */
export function cardPlace(ticket: KdsTicketView): string {
  const { tableId, tabName, platform, orderType } = ticket;
  if (!tableId && tabName && platform) return withoutPlatform(tabName, platform);
  return orderPlace({ tableId, tabName, orderType });
}

/** The time the platform was promised, in epoch milliseconds. */
export function promisedAtMs(ticket: KdsTicketView): number | undefined {
  if (ticket.scheduledFor) return Date.parse(ticket.scheduledFor);
  if (!ticket.acceptedAt || ticket.prepTimeMinutes === null) return undefined;
  return Date.parse(ticket.acceptedAt) + ticket.prepTimeMinutes * 60_000;
}

/** "12 min left", or "3 min over" once past, each rounded up. */
export function countdown(promisedMs: number, nowMs: number): { text: string; over: boolean } {
  const over = nowMs > promisedMs;
  const minutes = Math.ceil(Math.abs(promisedMs - nowMs) / 60_000);
  return { text: t(over ? "tessaron.kds.ready_over" : "tessaron.kds.ready_in", { minutes }), over };
}

/** The start leads a pre-order can be given, with the one it has. */
export function leadChoices(current: number): number[] {
  return [...new Set([10, 15, 20, 30, 45, 60, 90, 120, 180, current])].sort((a, b) => a - b);
}
