import { type ReactNode, useCallback, useState } from "react";
import { allItems, readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import { catalogLanguages } from "@/domain/catalog/languages";
import { LABEL_IDS } from "@/domain/catalog/platform-labels";
import { useDates, useNow } from "@/domain/dates";
import { asFields, asTexts, parseJson } from "@/domain/documents";
import { listingKey, slashKey } from "@/domain/external-order/intake-config";
import { nativeIntake } from "@/domain/external-order/intake-native";
import { listings } from "@/domain/external-order/intake-service";
import { intakeStore } from "@/domain/external-order/intake-store";
import type { ListingRow } from "@/domain/external-order/listing-status";
import {
  editMenu,
  isKeptHere,
  MOST_PHOTO_BYTES,
  patchMenuSettings,
  readMenuSettingsOf,
  withOverrides,
} from "@/domain/external-order/menu-bridge";
import {
  driftBetween,
  driftCount,
  FINGERPRINT_GROUPS,
  fingerprintOf,
  hasDrift,
  lastPublished,
  publishItems,
} from "@/domain/external-order/menu-publish";
import { labelTagsOf, reportsLabelTags } from "@/domain/external-order/platform-badges";
import { readPlatformCatalog, readPlatformCategories } from "@/domain/external-order/platform-catalog";
import { platformLabel } from "@/domain/external-order/platform-label";
import { freeStockMilli } from "@/domain/external-order/stock-push";
import {
  listingLabelsOff,
  listingPriceLists,
  usePublishBasis,
} from "@/domain/external-order/use-listing-drift";
import { failureText } from "@/domain/failures";
import { languageName } from "@/domain/language-name";
import { useModule } from "@/domain/modules";
import { useMoney } from "@/domain/money";
import { rewriteDocument, useSetting } from "@/domain/settings";
import { type Translate, t as translate, useT } from "@/i18n";
import { useNative } from "@/native/query";
import type { DocumentSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import {
  Banner,
  Button,
  confirm,
  ErrorState,
  Input,
  LoadingState,
  Modal,
  Section,
  Select,
  Switch,
  toast,
} from "@/ui";
import { SendingSwitch } from "../sending-switch";
import { takenPicture } from "./photos";
import { type PublishOutcome, type PublishRun, runPublish } from "./publish-run";
import {
  blockReasons,
  changesAnything,
  compareWithPlatform,
  languagesLeftOut,
  otherDifferences,
} from "./review";

interface MenuTabProps {
  row: ListingRow;
  brand: string;
}

/** Bolt Food's guide for menu pictures: 1200 pixels on each side and 100 KB. */
const BOLT_EDGE_PX = 1200;
const BOLT_BYTES = 100_000;

const labelName = (label: string) => translate(`tessaron.catalog.label_${label}`);

const capability = (row: ListingRow, name: string) => asFields(row.listing.record.catalogCapabilities)[name];

/** The brand's menu as this listing would publish it now, with what shapes it. */
function useMenu({ row, brand }: MenuTabProps) {
  const bindings = useSetting(listingPriceLists);
  const labels = useSetting(listingLabelsOff);
  const published = useSetting(lastPublished);
  const { lists, basis } = usePublishBasis();
  const inventoryOn = useModule("inventory");
  const key = listingKey(row.bridgeVenueId, row.platform);
  const loaded = useNative({
    key: ["delivery-menu", row.bridgeVenueId, row.platform, brand],
    read: async () => {
      const [settings, stored] = await Promise.all([
        listings.call(row.bridgeVenueId, (client) => readMenuSettingsOf(client, row.platform)),
        nativeIntake.catalog(brand),
      ]);
      return { settings, document: readCatalogDocument(parseJson(stored)) };
    },
  });
  const boundId = bindings[key];
  const bound = lists.find((list) => list.id === boundId);
  const labelsOff = labels[key] ?? [];
  const sections = sectionsOfBrand(loaded.data?.document, brand);
  // With the free stock, the items carry their counts; without, availability alone.
  const build = (stockMilli?: ReadonlyMap<string, number>) =>
    publishItems({ brand, sections, ...basis, priceList: bound, labelsOff, stockMilli });
  const items = build();
  return {
    loaded,
    items,
    build,
    brand,
    venueItems: new Map(allItems(sections).map((item) => [item.id, item])),
    key,
    lists,
    boundId,
    bound,
    labelsOff,
    record: published[slashKey(row.bridgeVenueId, row.platform)],
    inventoryOn,
    venueCurrency: basis.venueCurrency,
  };
}

type Menu = ReturnType<typeof useMenu>;

/** The tab's words, in a store's own where it has them: an assortment where a restaurant has a menu. */
function useMenuT(row: ListingRow): Translate {
  const t = useT("tessaron.delivery_menu");
  const store = row.listing.venueType === "store";
  return useCallback<Translate>(
    (key, values) => t(key, store ? { ...values, context: "store" } : values),
    [t, store],
  );
}

/** Changes one listing's entry of a document kept by listing key, over a fresh read; none removes it. */
function writeKeyed(setting: DocumentSetting, key: string, value: unknown) {
  return rewriteDocument(setting, (stored) => {
    const { [key]: _, ...rest } = asFields(stored);
    return value === undefined ? rest : { ...rest, [key]: value };
  });
}

function ModeSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const settings = menu.loaded.data?.settings;
  if (!settings) return null;
  const synced = settings.menuMode === "synced";
  async function toggle(on: boolean) {
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        patchMenuSettings(client, row.platform, { menuMode: on ? "synced" : "manual" }),
      );
      await menu.loaded.refetch();
      toast.success(t(on ? "now_synced" : "now_manual"));
    } catch (error) {
      toast.error(t("mode_failed"), { description: failureText(error) });
    }
  }
  return (
    <Section title={t("who_edits")}>
      <div className="flex items-center gap-3 rounded-xl border bg-surface p-4">
        <div className="flex-1">
          <p className="font-semibold">{t(synced ? "mode_synced" : "mode_manual")}</p>
          <p className="text-caption text-fg-muted">{t(synced ? "mode_synced_hint" : "mode_manual_hint")}</p>
          <p className="mt-2 text-caption">{t(synced ? "switch_off_cost" : "switch_on_cost")}</p>
        </div>
        <SendingSwitch label={t("publish_switch")} checked={synced} send={toggle} />
      </div>
    </Section>
  );
}

function LanguagesSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const languages = useSetting(catalogLanguages);
  const kept = menu.loaded.data?.settings.languages;
  if (languages.length < 2) return null;
  async function toggle(tag: string, on: boolean) {
    const now = kept ?? languages;
    const next = on ? [...new Set([...now, tag])] : now.filter((each) => each !== tag);
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        patchMenuSettings(client, row.platform, {
          languages: next.length === languages.length ? null : next,
        }),
      );
      await menu.loaded.refetch();
    } catch (error) {
      toast.error(t("languages_failed"), { description: failureText(error) });
    }
  }
  return (
    <Section title={t("languages")}>
      <ul className="flex flex-wrap gap-3">
        {languages.map((tag, index) => (
          <li key={tag} className="flex items-center gap-2">
            <Switch
              aria-label={languageName(tag)}
              checked={index === 0 || (kept ?? languages).includes(tag)}
              disabled={index === 0}
              onChange={(on) => void toggle(tag, on)}
            />
            {languageName(tag)}{" "}
            {index === 0 && <span className="text-caption text-fg-muted">({t("base")})</span>}
          </li>
        ))}
      </ul>
    </Section>
  );
}

function PriceListSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const markup = menu.loaded.data?.settings.markupPercent;
  const platformCurrency = row.listing.currency?.toUpperCase();
  // Lists in the venue's money or the platform's; the bound one even when it no longer is.
  const eligible = menu.lists.filter(
    (list) =>
      list.currency === undefined ||
      list.currency === menu.venueCurrency ||
      list.currency?.toUpperCase() === platformCurrency ||
      list.id === menu.boundId,
  );
  if (menu.lists.length === 0 && !menu.boundId) return null;
  async function choose(id: string) {
    try {
      await writeKeyed(venueSettings.intakePriceListBindings, menu.key, id === "" ? undefined : id);
      toast.success(t("price_list_saved"));
    } catch (error) {
      toast.error(t("price_list_failed"), { description: failureText(error) });
    }
  }
  return (
    <Section title={t("price_list")}>
      <Select
        className="w-72 max-w-full"
        aria-label={t("price_list")}
        disabled={markup !== undefined && !menu.boundId}
        options={[
          { value: "", label: t("base_prices") },
          ...eligible.map((list) => ({ value: list.id, label: list.name || list.id })),
        ]}
        value={menu.bound ? menu.bound.id : ""}
        onChange={(id) => void choose(id)}
      />
      {menu.boundId && !menu.bound && <Banner tone="warn">{t("list_gone")}</Banner>}
      {markup !== undefined && !menu.boundId && (
        <p className="text-caption">{t("markup_blocks", { percent: markup })}</p>
      )}
      {markup !== undefined && menu.bound && (
        <Banner tone="warn">{t("markup_and_list", { percent: markup })}</Banner>
      )}
      {menu.bound && (
        <p className="text-caption text-fg-muted">
          {menu.bound.currency && menu.bound.currency.toUpperCase() !== menu.venueCurrency.toUpperCase()
            ? t("price_list_foreign", { currency: menu.bound.currency })
            : t("price_list_hint")}
        </p>
      )}
    </Section>
  );
}

function LabelsSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const labels = useT("tessaron.catalog");
  const platform = platformLabel(row.platform);
  const tags = labelTagsOf(row.listing.record);
  return (
    <Section title={t("labels_title", { platform })}>
      {!reportsLabelTags(row.listing.record) ? (
        <p className="text-caption text-fg-muted">{t("labels_unknown")}</p>
      ) : (
        <table className="w-full text-caption">
          <tbody>
            {LABEL_IDS.map((label) => {
              const tag = tags[label];
              return (
                <tr key={label} className="border-t">
                  <th scope="row" className="py-1 text-start font-normal">
                    {labels(`label_${label}`)}
                  </th>
                  <td className="text-fg-muted">{tag ?? t("no_badge")}</td>
                  <td className="w-16 text-end">
                    <Switch
                      aria-label={`${t("send")} ${labels(`label_${label}`)}`}
                      checked={tag !== undefined && !menu.labelsOff.includes(label)}
                      disabled={tag === undefined}
                      onChange={(on) =>
                        void writeKeyed(
                          venueSettings.intakePlatformLabels,
                          menu.key,
                          (() => {
                            const off = on
                              ? menu.labelsOff.filter((each) => each !== label)
                              : [...menu.labelsOff, label];
                            return off.length > 0 ? off : undefined;
                          })(),
                        ).catch((error) => toast.error(failureText(error)))
                      }
                    />
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </Section>
  );
}

function DriftLine({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const dates = useDates();
  const now = useNow(60_000);
  const platform = platformLabel(row.platform);
  const fingerprint = menu.record?.fingerprint;
  if (!menu.record || !fingerprint) return null;
  const drift = driftBetween(
    fingerprintOf(menu.items),
    fingerprint,
    menu.record.refused,
    menu.items.map((item) => item.sku),
  );
  if (!hasDrift(drift))
    return (
      <p className="text-caption">{t("no_drift", { platform, at: dates.dateTime(menu.record.at) || now })}</p>
    );
  const count = driftCount(drift);
  if (count === 0) return <p className="text-caption">{t("drift_order_only", { platform })}</p>;
  const changed = Object.values(drift.changed).flat();
  const parts = [
    ...FINGERPRINT_GROUPS.filter((group) => changed.includes(group)).map((group) => t(`part_${group}`)),
    ...(drift.added.length > 0 ? [t("part_new", { count: drift.added.length })] : []),
    ...(drift.removed.length > 0 ? [t("part_removed", { count: drift.removed.length })] : []),
  ];
  return (
    <Banner tone="warn">
      {t("drift", { count, platform, parts: parts.join(", ") })}
      {drift.reordered && ` ${t("drift_order_too")}`}
    </Banner>
  );
}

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

function ReviewDialog({ row, menu, sending, onClose, onPublish }: ReviewProps) {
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

type Started = Omit<PublishRun, "onPhotosFailed" | "onJob">;

interface ReviewProps {
  row: ListingRow;
  menu: Menu;
  sending: boolean;
  onClose(): void;
  onPublish(run: Started): void;
}

const elapsedText = (ms: number) => {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
};

/** What a publish on its way shows: its time, and the platform's steps once it runs as a job. */
function PublishProgress({
  row,
  count,
  since,
  job,
}: {
  row: ListingRow;
  count: number;
  since: number;
  job: boolean;
}) {
  const t = useMenuT(row);
  const now = useNow(1000);
  const status = intakeStore.use((state) => state.syncStatus[slashKey(row.bridgeVenueId, row.platform)]);
  const step = asFields(status?.step);
  const plan = asTexts(step.plan);
  const current = typeof step.key === "string" ? step.key : undefined;
  const elapsed = now - since;
  return (
    <Banner tone="info" title={job ? t("job_sending", { count }) : t("sending", { count })}>
      <p className="tabular-nums">{elapsedText(elapsed)}</p>
      <p>
        {job
          ? elapsed > 300_000
            ? t("job_slow", { minutes: Math.floor(elapsed / 60_000) })
            : t("job_hint")
          : t("sending_hint")}
      </p>
      {job && plan.length > 0 && (
        <ol className="mt-1 list-decimal ps-5">
          {plan.map((key) => {
            const at = plan.indexOf(current ?? "");
            const index = plan.indexOf(key);
            const done = at >= 0 && index < at;
            return (
              <li key={key} className={key === current ? "font-semibold" : done ? "" : "text-fg-muted"}>
                {t(`step_${key}`, { defaultValue: key })}
                {done && " ✓"}
                {key === current &&
                  typeof step.checks === "number" &&
                  ` — ${t("checked", { count: step.checks })}`}
              </li>
            );
          })}
        </ol>
      )}
    </Banner>
  );
}

function PublishSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const [reviewing, setReviewing] = useState(false);
  const [running, setRunning] = useState<{ count: number; since: number; job: boolean }>();

  async function start(run: Started) {
    setRunning({ count: run.items.length, since: Date.now(), job: false });
    try {
      done(
        await runPublish({
          ...run,
          onPhotosFailed: (names, firstError) =>
            toast.warning(t("photos_failed", { count: names.length, names: names.join(", ") }), {
              description: firstError ?? t("photos_failed_why"),
              duration: 30_000,
            }),
          onJob: () => {
            setReviewing(false);
            setRunning((now) => now && { ...now, job: true });
          },
        }),
      );
    } finally {
      setRunning(undefined);
    }
  }
  const settings = menu.loaded.data?.settings;
  const listed = settings ? withOverrides(menu.items, settings) : menu.items;

  function done(outcome: PublishOutcome) {
    setReviewing(false);
    if (outcome.kind === "taken")
      toast.success(t("taken"), {
        description:
          row.platform === "bolt" && row.listing.venueType === "store"
            ? t("taken_bolt_store")
            : t("taken_hint"),
        duration: 15_000,
      });
    else if (outcome.kind === "nothing_sent")
      toast.warning(t("nothing_sent"), { description: t("nothing_sent_hint"), duration: 30_000 });
    else if (outcome.kind === "already_matched") toast.info(t("already_matched"));
    else {
      const refusedLanguage = outcome.message.includes("unsupported_language")
        ? ` ${t("language_refused")}`
        : "";
      const step = outcome.step
        ? `${t("stopped_at", { step: t(`step_${outcome.step}`, { defaultValue: outcome.step }) })} `
        : "";
      toast.error(t("not_taken"), {
        description: `${step}${outcome.message}${refusedLanguage}`,
        duration: 60_000,
      });
    }
  }

  return (
    <Section title={t("publish_title")}>
      <p className="text-caption text-fg-muted">{t("reconcile_first")}</p>
      <p className="text-caption text-fg-muted">{t("snapshot_note")}</p>
      <DriftLine row={row} menu={menu} />
      {listed.length === 0 ? (
        <Banner tone="warn">{t("no_menu")}</Banner>
      ) : (
        <div className="flex flex-wrap items-center gap-3">
          <Button disabled={running !== undefined} onClick={() => setReviewing(true)}>
            {t("review")}
          </Button>
          <span className="text-caption">{t("would_publish", { count: listed.length })}</span>
        </div>
      )}
      <PhotoCheck row={row} menu={menu} />
      {running && <PublishProgress row={row} {...running} />}
      {reviewing && (
        <ReviewDialog
          row={row}
          menu={menu}
          sending={running !== undefined}
          onClose={() => setReviewing(false)}
          onPublish={(run) => void start(run)}
        />
      )}
    </Section>
  );
}

/** Asks the platform which of the published pictures it holds now. */
function PhotoCheck({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ tone: "ok" | "warn" | "danger"; lines: string[] }>();
  const pictured = menu.items.filter((item) => item.imageUrl);
  if (pictured.length === 0) return null;

  async function check() {
    setBusy(true);
    try {
      const catalog = await listings.call(row.bridgeVenueId, (client) =>
        readPlatformCatalog(client, row.platform),
      );
      if (catalog.items.length === 0) {
        setResult({ tone: "warn", lines: [t("photos_no_catalog")] });
        return;
      }
      const held = new Set(catalog.items.filter((item) => item.images.length > 0).map((item) => item.sku));
      const missing = pictured.filter((item) => !held.has(item.sku));
      if (missing.length === 0) {
        setResult({ tone: "ok", lines: [t("photos_all", { count: pictured.length })] });
        return;
      }
      const home = missing.filter((item) => item.imageUrl && isKeptHere(item.imageUrl));
      setResult({
        tone: "warn",
        lines: [
          t("photos_some", {
            arrived: pictured.length - missing.length,
            total: pictured.length,
            names: missing.map((item) => item.name).join(", "),
          }),
          ...(home.length > 0
            ? [t("photos_home", { count: home.length, names: home.map((item) => item.name).join(", ") })]
            : []),
        ],
      });
    } catch {
      setResult({ tone: "danger", lines: [t("photos_read_failed")] });
    } finally {
      setBusy(false);
    }
  }

  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap items-center gap-3">
        <Button variant="outline" busy={busy} onClick={() => void check()}>
          {t("check_photos")}
        </Button>
        <span className="flex-1 text-caption text-fg-muted">
          {t("check_photos_hint", { count: pictured.length })}
        </span>
      </div>
      {result && (
        <Banner tone={result.tone}>
          {result.lines.map((line) => (
            <p key={line}>{line}</p>
          ))}
        </Banner>
      )}
    </div>
  );
}

function ManualSection({ row }: { row: ListingRow }) {
  const t = useMenuT(row);
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const [shown, setShown] = useState(false);
  const catalog = useNative(
    shown
      ? {
          key: ["delivery-menu-categories", row.bridgeVenueId, row.platform],
          read: () =>
            listings.call(row.bridgeVenueId, async (client) => ({
              items: (await readPlatformCatalog(client, row.platform)).items,
              categories: await readPlatformCategories(client, row.platform).catch(() => []),
            })),
        }
      : null,
  );
  if (capability(row, "supportsMenuAuthoring") !== true)
    return (
      <Section title={t("manual_title")}>
        <p className="text-caption text-fg-muted">{t("no_authoring")}</p>
      </Section>
    );
  async function edit(ops: Parameters<typeof editMenu>[2], done: string) {
    setBusy(true);
    try {
      await listings.call(row.bridgeVenueId, (client) => editMenu(client, row.platform, ops));
      toast.success(done);
      if (shown) await catalog.refetch();
    } catch (error) {
      toast.error(t("change_refused"), { description: failureText(error) });
    } finally {
      setBusy(false);
    }
  }
  const counts = new Map<string, number>(
    (catalog.data?.categories ?? []).map((category) => [category.name, 0]),
  );
  for (const item of catalog.data?.items ?? [])
    for (const category of item.categories) counts.set(category.name, (counts.get(category.name) ?? 0) + 1);
  return (
    <Section title={t("manual_title")} description={t("manual_hint")}>
      <div className="flex flex-wrap items-end gap-2">
        <Input
          className="w-72 max-w-full"
          aria-label={t("new_category")}
          placeholder={t("new_category")}
          value={name}
          onValueChange={setName}
        />
        <Button
          variant="outline"
          busy={busy}
          disabled={name.trim() === ""}
          onClick={() =>
            void edit([{ op: "upsertCategory", path: [name.trim()] }], t("category_added")).then(() =>
              setName(""),
            )
          }
        >
          {t("add_category")}
        </Button>
        <Button variant="ghost" onClick={() => setShown(true)}>
          {t("show_categories")}
        </Button>
      </div>
      {shown &&
        (catalog.isLoading ? (
          <LoadingState />
        ) : counts.size === 0 ? (
          <p className="text-caption text-fg-muted">{t("no_categories")}</p>
        ) : (
          <>
            <p className="text-caption text-fg-muted">{t("categories_now")}</p>
            <ul className="divide-y rounded-xl border bg-surface">
              {[...counts].map(([category, count]) => (
                <li key={category} className="flex items-center gap-3 px-4 py-2">
                  <span className="flex-1">{category}</span>
                  <span className="text-caption text-fg-muted">{t("category_items", { count })}</span>
                  {count === 0 && (
                    <Button
                      size="sm"
                      variant="ghost"
                      onClick={() =>
                        void confirm({ title: t("delete_category"), destructive: true }).then((sure) => {
                          if (sure)
                            void edit([{ op: "deleteCategory", path: [category] }], t("category_removed"));
                        })
                      }
                    >
                      {t("delete")}
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          </>
        ))}
    </Section>
  );
}

export function MenuTab(props: MenuTabProps) {
  const t = useMenuT(props.row);
  const menu = useMenu(props);
  if (menu.loaded.error && !menu.loaded.data)
    return <ErrorState message={failureText(menu.loaded.error)} onRetry={() => void menu.loaded.refetch()} />;
  if (!menu.loaded.data) return <LoadingState label={t("loading")} />;
  const synced = menu.loaded.data.settings.menuMode === "synced";
  return (
    <div className="flex flex-col gap-5">
      <ModeSection row={props.row} menu={menu} />
      {synced ? (
        <>
          <LanguagesSection row={props.row} menu={menu} />
          <PriceListSection row={props.row} menu={menu} />
          <LabelsSection row={props.row} menu={menu} />
          <PublishSection row={props.row} menu={menu} />
        </>
      ) : (
        <ManualSection row={props.row} />
      )}
    </div>
  );
}
