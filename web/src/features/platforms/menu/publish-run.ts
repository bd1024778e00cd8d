// One publish, from the pictures handed over to the platform's answer, and its record once the platform took it.

import { errorMessage } from "@/base/errors";
import { slashKey } from "@/domain/external-order/intake-config";
import { fingerprintOf } from "@/domain/external-order/menu-drift";
import type { PublishItem } from "@/domain/external-order/menu-publish";
import { failureText } from "@/domain/failures";
import { rewriteDocument } from "@/domain/settings";
import { logger } from "@/native/log";
import { venueSettings } from "@/native/settings.gen";
import { listings } from "@/services/intake/intake-service";
import { intakeStore, type SyncStatus } from "@/services/intake/intake-store";
import { handOverPhoto, isKeptHere, publishMenu } from "@/services/order-bridge/menu-bridge";
import { takenPicture } from "./photos";

export type PublishOutcome =
  | { kind: "taken" }
  | { kind: "not_taken"; message: string; step?: string }
  | { kind: "nothing_sent" }
  | { kind: "already_matched" };

export interface PublishRun {
  bridgeVenueId: string;
  platform: string;
  items: PublishItem[];
  /** The skus left off because the listing cannot carry them. */
  refused: string[];
  /** Whether the review found anything the platform would change. */
  differs: boolean;
  onPhotosFailed(names: string[], firstError: string | undefined): void;
  onJob(): void;
}

/** Hands over the pictures kept here, one after another; a picture that cannot go is dropped from its item. */
async function withHandedOverPictures(run: PublishRun): Promise<PublishItem[]> {
  const failed: string[] = [];
  let firstError: string | undefined;
  const items: PublishItem[] = [];
  for (const item of run.items) {
    if (!item.imageUrl || !isKeptHere(item.imageUrl)) {
      items.push(item);
      continue;
    }
    try {
      const picture = await takenPicture(item.imageUrl);
      if (!picture) throw new Error();
      const { url } = await listings.call(run.bridgeVenueId, (client) =>
        handOverPhoto(client, picture.bytes, picture.contentType),
      );
      items.push({ ...item, imageUrl: url });
    } catch (error) {
      const { imageUrl: _, ...without } = item;
      items.push(without);
      failed.push(item.name);
      firstError ??= errorMessage(error) || undefined;
    }
  }
  if (failed.length > 0) run.onPhotosFailed(failed, firstError);
  return items;
}

/** Writes the listing's publish record; its failure is only logged, never the publish's. */
async function record(run: PublishRun, items: readonly PublishItem[]) {
  try {
    const sent = Object.fromEntries(
      items.map((item) => [
        item.sku,
        {
          name: item.name,
          ...(item.fees && {
            fees: item.fees.map((fee) => ({
              sku: fee.sku,
              name: fee.name,
              amountMinor: fee.amountMinor,
              ...(fee.multiplier && fee.multiplier > 1 && { multiplier: fee.multiplier }),
            })),
          }),
          ...(item.sellingHours && { sellingHours: item.sellingHours }),
          ...(item.promotionPercent !== undefined && { promotionPercent: item.promotionPercent }),
          ...(item.noDiscounts && { noDiscounts: true }),
        },
      ]),
    );
    const entry = {
      at: new Date().toISOString(),
      items: sent,
      fingerprint: fingerprintOf(items),
      refused: run.refused,
    };
    await rewriteDocument(venueSettings.intakeLastPublished, (all) => ({
      ...((all ?? {}) as Record<string, unknown>),
      [slashKey(run.bridgeVenueId, run.platform)]: entry,
    }));
  } catch (error) {
    logger.warn("last-published snapshot not stored:", error);
  }
}

/**
 * Waits for the first catalog-sync state of the listing that differs from the one seen at sending. A quick job's
 * end can come on the stream before the publish's own answer, so what arrived meanwhile counts too.
 */
function nextSyncStatus(key: string, seen: SyncStatus | undefined): Promise<SyncStatus> {
  const ended = (now: SyncStatus | undefined): now is SyncStatus =>
    !!now && now !== seen && (now.phase === "idle" || now.phase === "error");
  return new Promise((settled) => {
    const already = intakeStore.get().syncStatus[key];
    if (ended(already)) return settled(already);
    const stop = intakeStore.use.subscribe((state) => {
      const now = state.syncStatus[key];
      if (ended(now)) {
        stop();
        settled(now);
      }
    });
  });
}

export async function runPublish(run: PublishRun): Promise<PublishOutcome> {
  const items = await withHandedOverPictures(run);
  const key = slashKey(run.bridgeVenueId, run.platform);
  const seen = intakeStore.get().syncStatus[key];
  let answer: Awaited<ReturnType<typeof publishMenu>>;
  try {
    answer = await listings.call(run.bridgeVenueId, (client) => publishMenu(client, run.platform, items));
  } catch (error) {
    return { kind: "not_taken", message: failureText(error) };
  }
  if (answer.pushed && answer.jobRef) {
    run.onJob();
    const status = await nextSyncStatus(key, seen);
    if (status.phase === "error") {
      const step = (status.step as { key?: string } | undefined)?.key;
      return { kind: "not_taken", message: status.lastError ?? "", ...(step && { step }) };
    }
    await record(run, items);
    return { kind: "taken" };
  }
  await record(run, items);
  if (answer.pushed) return { kind: "taken" };
  return run.differs ? { kind: "nothing_sent" } : { kind: "already_matched" };
}
