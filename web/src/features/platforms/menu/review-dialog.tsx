import type { ReactNode } from "react";
import { driftBetween, fingerprintOf } from "@/domain/external-order/menu-drift";
import { freeStockMilli } from "@/domain/external-order/menu-publish";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { nativeIntake } from "@/services/intake/intake-native";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { labelTagsOf } from "@/services/intake/platform-badges";
import { isKeptHere, MOST_PHOTO_BYTES, withOverrides } from "@/services/order-bridge/menu-bridge";
import { readPlatformCatalog } from "@/services/order-bridge/platform-catalog";
import { Banner, Button, LoadingState, Modal } from "@/ui";
import { capability, labelName, type Menu, useStoreWords } from "./menu";
import { takenPicture } from "./photos";
import type { PublishRun } from "./publish-run";
import {
  blockReasons,
  changesAnything,
  compareWithPlatform,
  languagesLeftOut,
  otherDifferences,
} from "./review";

/** The tab's words, in a store's own where it has them. */
const useMenuT = (row: ListingRow) => useStoreWords(row, useT("tessaron.delivery_menu"));

/** Bolt Food's guide for menu pictures: 1200 pixels on each side and 100 KB. */
const BOLT_EDGE_PX = 1200;
const BOLT_BYTES = 100_000;

/** One kind of change the review found, with what it changes; nothing when it found none of that kind. */
function ChangeLine<Entry>({
  row,
  kind,
  entries,
  text,
  children,
}: {
  row: ListingRow;
  kind: string;
  entries: readonly Entry[];
  text(entry: Entry): string;
  children?: ReactNode;
}) {
  const t = useMenuT(row);
  if (entries.length === 0) return null;
  return (
    <p>
      <span className="font-semibold">{t(kind, { count: entries.length })}:</span>{" "}
      {entries.map(text).join(" · ")}
      {children}
    </p>
  );
}

export function ReviewDialog({ row, menu, sending, onClose, onPublish }: ReviewProps) {
  const t = useMenuT(row);
  const money = useMoney();
  const settings = menu.loaded.data?.settings;
  const platformCatalog = useNative({
    key: ["delivery-menu-review", row.bridgeVenueId, row.platform],
    read: () => listings.call(row.bridgeVenueId, (client) => readPlatformCatalog(client, row.platform)),
  });
  const takes = {
    supportsOptionGroups: capability(row, "supportsOptionGroups") as boolean | undefined,
    supportsSellingHours: capability(row, "supportsSellingHours") as boolean | undefined,
    supportsFees: capability(row, "supportsFees") as boolean | undefined,
  };
  // The counts are read afresh for each review, so that what it shows is what goes up now.
  const stock = useNative({
    key: ["delivery-menu-stock", menu.brand, menu.inventoryOn],
    read: async () => (menu.inventoryOn ? freeStockMilli(await nativeIntake.stock(), menu.brand) : null),
  });
  const fresh = stock.data ? menu.build(stock.data) : menu.items;
  // Counts from an earlier review may be shown while the fresh ones are read; they are not sent.
  const counting = menu.inventoryOn && (stock.data === undefined || stock.isFetching) && !stock.error;
  const stockFailed = menu.inventoryOn && stock.error !== null && !stock.isFetching;
  const listed = settings ? withOverrides(fresh, settings) : fresh;
  const blocked = listed
    .map((item) => ({ item, reasons: blockReasons(item, menu.venueItems.get(item.sku), takes) }))
    .filter(({ reasons }) => reasons.length > 0);
  const going = listed.filter((item) => !blocked.some((entry) => entry.item.sku === item.sku));
  const keptHere = going.filter((item) => item.imageUrl && isKeptHere(item.imageUrl));
  const pictures = useNative({
    key: ["delivery-menu-pictures", keptHere.map((item) => item.imageUrl).join("|")],
    read: () =>
      Promise.all(keptHere.map(async (item) => ({ item, picture: await takenPicture(item.imageUrl ?? "") }))),
  });
  const stayHome = (pictures.data ?? []).filter(
    ({ picture }) => !picture || picture.bytes.byteLength > MOST_PHOTO_BYTES,
  );
  const undersized =
    row.platform === "bolt"
      ? (pictures.data ?? []).flatMap(({ item, picture }) =>
          picture &&
          picture.bytes.byteLength <= MOST_PHOTO_BYTES &&
          (Math.min(picture.width ?? 0, picture.height ?? 0) < BOLT_EDGE_PX ||
            picture.bytes.byteLength < BOLT_BYTES)
            ? [{ item, picture }]
            : [],
        )
      : [];
  const comparison = platformCatalog.data
    ? compareWithPlatform(going, platformCatalog.data.items)
    : undefined;
  const counted = going.filter((item) => item.stockQuantity !== undefined).length;
  const tagsHere = labelTagsOf(row.listing.record);
  const shownLabels = new Set(Object.keys(tagsHere));
  const store = row.listing.venueType === "store";
  const others = platformCatalog.data
    ? otherDifferences(going, platformCatalog.data.items, shownLabels, menu.record)
    : undefined;
  const leftOut = languagesLeftOut(going, settings?.languages);
  const inDifferences = new Set(
    [
      ...(comparison
        ? [
            ...comparison.added,
            ...comparison.renamed.map((entry) => entry.item),
            ...comparison.repriced.map((entry) => entry.item),
          ]
        : []),
      ...(others
        ? [...others.relabelled, ...others.repromoted, ...others.refeed, ...others.rehoured].map(
            (entry) => entry.item,
          )
        : []),
    ].map((item) => item.sku),
  );
  const sinceLast = menu.record?.fingerprint
    ? Object.keys(
        driftBetween(fingerprintOf(going), menu.record.fingerprint, menu.record.refused).changed,
      ).filter((sku) => !inDifferences.has(sku))
    : [];
  const sentCurrency = going[0]?.currency;
  const platformCurrencies = [
    ...new Set((platformCatalog.data?.items ?? []).map((item) => item.currency).filter(Boolean)),
  ];
  const theirCurrency =
    row.listing.currency?.toUpperCase() ||
    (platformCurrencies.length === 1 ? platformCurrencies[0] : undefined);
  const reordered = menu.record?.fingerprint
    ? driftBetween(fingerprintOf(going), menu.record.fingerprint, menu.record.refused).reordered
    : false;
  const anyOther =
    others &&
    (others.relabelled.length + others.repromoted.length + others.refeed.length + others.rehoured.length >
      0 ||
      sinceLast.length > 0 ||
      reordered);
  // A price sent in our money is read by the platform as the same number in its own.
  const foreign = theirCurrency && sentCurrency && theirCurrency !== sentCurrency ? theirCurrency : undefined;
  const readAs = (minor: number) => money(minor, { currency: foreign });
  const priceText = (minor: number) =>
    foreign ? t("listed_as", { sent: money(minor), read: readAs(minor) }) : money(minor);
  const example = comparison?.added[0]?.basePrice ?? comparison?.repriced[0]?.item.basePrice;
  const goingUp = new Set(stayHome.map(({ item }) => item.sku));
  const boltStorePictures =
    row.platform === "bolt" && store && going.some((item) => item.imageUrl && !goingUp.has(item.sku));

  function publish() {
    onPublish({
      bridgeVenueId: row.bridgeVenueId,
      platform: row.platform,
      items: going,
      refused: blocked.map(({ item }) => item.sku),
      differs: comparison ? changesAnything(comparison) || Boolean(anyOther) : true,
    });
  }

  return (
    <Modal
      size="lg"
      title={t("review_title")}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("not_now")}
          </Button>
          {going.length > 0 && (
            <Button busy={sending} disabled={counting || stockFailed} onClick={publish}>
              {sending
                ? t("sending", { count: going.length })
                : blocked.length > 0
                  ? t("publish_rest", { count: going.length })
                  : t("publish")}
            </Button>
          )}
        </>
      }
    >
      {sending && <Banner tone="info">{t("sending_hint")}</Banner>}
      {stockFailed && stock.error && (
        <Banner tone="danger" title={t("stock_failed")}>
          {failureText(stock.error)}{" "}
          <Button size="sm" variant="outline" onClick={() => void stock.refetch()}>
            {t("try_again")}
          </Button>
        </Banner>
      )}
      <section className="flex flex-col gap-1 text-caption" aria-label={t("availability_title")}>
        <h4 className="font-semibold text-body">{t("availability_title")}</h4>
        <p>
          {counting
            ? t("counting")
            : t(store ? "availability_counts_store" : "availability_counts", {
                counted,
                flags: going.length - counted,
              })}
        </p>
        {store && !counting && going.length > counted && (
          <Banner tone="warn">{t("uncounted_store", { count: going.length - counted })}</Banner>
        )}
        <p className="text-fg-muted">{t(menu.inventoryOn ? "inventory_on" : "inventory_off")}</p>
        <p className="text-fg-muted">{t("values_now")}</p>
      </section>
      {leftOut.size > 0 && (
        <Banner tone="info" title={t("left_out")}>
          {[...leftOut].map(([language, count]) => t("left_out_language", { language, count })).join(" · ")}
        </Banner>
      )}
      {boltStorePictures && <Banner tone="info">{t("taken_bolt_store")}</Banner>}
      {foreign && (
        <Banner tone="danger" title={t("currency_warning", { theirs: theirCurrency, ours: sentCurrency })}>
          {example && t("currency_example", { sent: money(example), read: readAs(example) })}
        </Banner>
      )}
      {stayHome.length > 0 && (
        <Banner tone="warn">
          {t("stay_home", { count: stayHome.length })}: {stayHome.map(({ item }) => item.name).join(", ")}
        </Banner>
      )}
      {undersized.length > 0 && (
        <Banner tone="warn" title={t("undersized_title")}>
          <ul>
            {undersized.map(({ item, picture }) => (
              <li key={item.sku}>
                {item.name}:{" "}
                {t("photo_size", {
                  width: picture.width ?? "?",
                  height: picture.height ?? "?",
                  kb: Math.round(picture.bytes.byteLength / 1000),
                })}
              </li>
            ))}
          </ul>
          {t("undersized_hint")}
        </Banner>
      )}
      {blocked.length > 0 && (
        <Banner tone="warn" title={t("blocked", { count: blocked.length })}>
          {t("blocked_hint")}
          <ul className="mt-1">
            {blocked.map(({ item, reasons }) => (
              <li key={item.sku}>
                {item.name}: {reasons.map((reason) => t(`blocked_${reason}`)).join(", ")}
              </li>
            ))}
          </ul>
        </Banner>
      )}
      {!comparison ? (
        <LoadingState />
      ) : !changesAnything(comparison) && !anyOther ? (
        <p className="text-caption">
          {menu.record ? t("nothing_with_record", { at: menu.record.at }) : t("nothing_no_record")}
        </p>
      ) : (
        <div className="flex flex-col gap-3 text-caption">
          {comparison.removed.length > 0 && (
            <Banner tone="danger" title={t("removed", { count: comparison.removed.length })}>
              {t("removed_hint")} {comparison.removed.map((item) => item.name).join(" · ")}
            </Banner>
          )}
          <ChangeLine
            row={row}
            kind="added"
            entries={comparison.added}
            text={(item) => `${item.name} ${priceText(item.basePrice)}`}
          />
          <ChangeLine
            row={row}
            kind="renamed"
            entries={comparison.renamed}
            text={({ item, from }) => `${from} → ${item.name}`}
          />
          <ChangeLine
            row={row}
            kind="repriced"
            entries={comparison.repriced}
            text={({ item, from }) =>
              `${item.name} ${money(from, { currency: foreign })} → ${priceText(item.basePrice)}`
            }
          />
          <ChangeLine
            row={row}
            kind="relabelled"
            entries={others?.relabelled ?? []}
            text={({ item, from, to }) =>
              `${item.name} ${from.map(labelName).join(", ") || "—"} → ${to.map(labelName).join(", ") || "—"}`
            }
          />
          <ChangeLine row={row} kind="refeed" entries={others?.refeed ?? []} text={({ item }) => item.name}>
            {others?.refeed.some((entry) => entry.againstRecord) && ` (${t("against_record")})`}
          </ChangeLine>
          <ChangeLine
            row={row}
            kind="repromoted"
            entries={others?.repromoted ?? []}
            text={({ item }) =>
              `${item.name} ${item.promotionPercent !== undefined ? t("percent_off", { percent: item.promotionPercent }) : item.noDiscounts ? t("no_discounts") : t("no_promotion")}`
            }
          />
          <ChangeLine
            row={row}
            kind="rehoured"
            entries={others?.rehoured ?? []}
            text={({ item }) => `${item.name} (${t("windows", { count: item.sellingHours?.length ?? 0 })})`}
          />
          {sinceLast.length > 0 && <p>{t("since_last", { count: sinceLast.length })}</p>}
          {reordered && <p>{t("review_reordered")}</p>}
        </div>
      )}
      <details className="text-caption">
        <summary className="cursor-pointer font-semibold">{t("everything", { count: going.length })}</summary>
        <ul className="mt-1">
          {going.map((item) => (
            <li key={item.sku}>
              {item.categoryPath[0]} · {item.name} · {priceText(item.basePrice)}
              {item.promotionPercent !== undefined &&
                ` · ${t("percent_off", { percent: item.promotionPercent })}`}
              {item.labels.length > 0 &&
                ` · ${item.labels
                  .map(
                    (label) =>
                      `${labelName(label)} (${tagsHere[label as keyof typeof tagsHere] ?? t("no_badge")})`,
                  )
                  .join(", ")}`}
              {(item.modifierGroups?.length ?? 0) > 0 &&
                ` · ${t("option_groups", { count: item.modifierGroups?.length ?? 0 })}`}
              {(item.fees ?? []).length > 0 &&
                ` · ${(item.fees ?? [])
                  .map(
                    (fee) =>
                      `${fee.name} ${money(fee.amountMinor)}${(fee.multiplier ?? 1) > 1 ? ` × ${fee.multiplier}` : ""}`,
                  )
                  .join(", ")}`}
            </li>
          ))}
        </ul>
      </details>
    </Modal>
  );
}

export type Started = Omit<PublishRun, "onPhotosFailed" | "onJob">;

interface ReviewProps {
  row: ListingRow;
  menu: Menu;
  sending: boolean;
  onClose(): void;
  onPublish(run: Started): void;
}
