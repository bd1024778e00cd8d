// The terminal's menu of a brand as a listing's platform is sent it: the items of a publish.

import type { StockUnitView } from "@/native/bindings.gen";
import { allItems } from "../catalog/document";
import { labelsOf } from "../catalog/platform-labels";
import type { CatalogItem, CatalogSection } from "../catalog/types";
import type { LocalizedText } from "../localized";
import { listedOptionDelta, listedPrice, ownPrice, type PriceList } from "../pricing/price-lists";
import type { WeeklyRange } from "../venue/opening-hours";

const REGIONAL: Record<string, string> = {
  en: "en-US",
  ka: "ka-GE",
  ar: "ar-AE",
  pl: "pl-PL",
  es: "es-ES",
  fr: "fr-FR",
  de: "de-DE",
  sv: "sv-SE",
  el: "el-GR",
  et: "et-EE",
  fi: "fi-FI",
  pt: "pt-PT",
  nl: "nl-NL",
  it: "it-IT",
  cs: "cs-CZ",
  hr: "hr-HR",
  sl: "sl-SI",
  sk: "sk-SK",
  ro: "ro-RO",
  uk: "uk-UA",
  ru: "ru-RU",
  no: "nb-NO",
  he: "he-IL",
  da: "da-DK",
  id: "id-ID",
  sw: "sw-TZ",
  hy: "hy-AM",
  mk: "mk-MK",
  ms: "ms-MY",
  vi: "vi-VN",
};

/** A language tag as the platforms take it: "en" is "en-US"; other tags stay as they are. */
const regionalLocale = (tag: string) => REGIONAL[tag] ?? tag;

export interface PublishFee {
  id: string;
  sku: string;
  name: string;
  nameLocalized?: Record<string, string>;
  class: "container" | "cup" | "deposit";
  amountMinor: number;
  multiplier?: number;
}

export interface PublishItem {
  sku: string;
  name: string;
  basePrice: number;
  currency: string;
  available: boolean;
  categoryPath: string[];
  posRef: { variantId: string };
  gtin?: string;
  nameLocalized?: Record<string, string>;
  description?: string;
  descriptionLocalized?: Record<string, string>;
  imageUrl?: string;
  modifierGroups?: {
    id: string;
    name: string;
    nameLocalized?: Record<string, string>;
    min: number;
    max: number;
    options: { sku: string; name: string; nameLocalized?: Record<string, string>; price: number }[];
  }[];
  sellingUnit?: "g" | "kg" | "ml" | "l";
  stockQuantity?: number;
  stockUnit?: string;
  labels: string[];
  sellingHours?: WeeklyRange[];
  promotionPercent?: number;
  noDiscounts?: boolean;
  taxRatePercent?: number;
  fees?: PublishFee[];
}

export interface PublishContext {
  brand: string;
  sections: readonly CatalogSection[];
  venueCurrency: string;
  /** The listing's bound price list, when it has one that still exists. */
  priceList?: PriceList;
  /** Tax rate id → basis points; `defaultRateBp` for an item without its own. */
  taxRatesBp: Readonly<Record<string, number>>;
  defaultRateBp: number;
  packagingOn: boolean;
  /** Free stock in thousandths by item id, for the items ever counted. */
  stockMilli?: ReadonlyMap<string, number>;
  /** Labels the listing is not sent. */
  labelsOff?: readonly string[];
}

const WEIGHED = new Set(["g", "kg", "ml", "l"]);

/** The texts of a language map, under regional tags, empty ones dropped. */
function regional(text: LocalizedText | undefined): Record<string, string> {
  const map: Record<string, string> = {};
  for (const [tag, value] of Object.entries(text ?? {})) {
    if (typeof value === "string" && value.trim() !== "") map[regionalLocale(tag)] ??= value;
  }
  return map;
}

/** The English text, else the first that is not empty. */
function mainText(text: LocalizedText | undefined): string | undefined {
  const map = regional(text);
  return map["en-US"] ?? Object.values(map)[0];
}

const firstGtin = (item: CatalogItem) => {
  for (const barcode of item.barcodes ?? []) {
    if (typeof barcode === "string") return barcode;
    if (barcode.kind === undefined || barcode.kind === "gtin") return barcode.code;
  }
  return undefined;
};

function sectionOf(sections: readonly CatalogSection[], id: string): string | undefined {
  for (const section of sections) {
    if (section.items.some((item) => item.id === id)) return mainText(section.title);
    const inner = sectionOf(section.sections ?? [], id);
    if (inner !== undefined) return inner;
  }
  return undefined;
}

function stockOf(item: CatalogItem, stockMilli: ReadonlyMap<string, number> | undefined) {
  const free = stockMilli?.get(item.id);
  if (free === undefined) return {};
  const unit = item.soldBy ?? "";
  const milli = Math.max(0, free);
  if (unit === "kg" || unit === "l") return { stockQuantity: milli, stockUnit: unit === "kg" ? "g" : "ml" };
  if (unit === "g" || unit === "ml") return { stockQuantity: Math.floor(milli / 1000), stockUnit: unit };
  return { stockQuantity: Math.floor(milli / 1000) };
}

/** Each rate's basis points as a delivery is taxed: its take-away rate where it has one. */
export const deliveryRatesBp = (rates: readonly { id: string; bp: number; toGoBp?: number }[] | undefined) =>
  Object.fromEntries((rates ?? []).map((rate) => [rate.id, rate.toGoBp ?? rate.bp]));

/** One publish item per active item of the brand, by the listing's price list, VAT, packaging and labels. */
export function publishItems(context: PublishContext): PublishItem[] {
  const items = allItems(context.sections);
  const byId = new Map(items.map((item) => [item.id, item]));
  const list = context.priceList;
  // A list that names the venue's own money is no list in another currency.
  const foreignList =
    list?.currency !== undefined && list.currency.toUpperCase() !== context.venueCurrency.toUpperCase();
  const isPackaging = (item: CatalogItem) => item.packagingClass !== undefined;
  return items.flatMap((item): PublishItem[] => {
    if (item.active === false) return [];
    if (context.packagingOn && isPackaging(item)) return [];
    if (foreignList && ownPrice(list, item.id) === undefined) return [];
    const names = regional(item.name);
    const descriptions = regional(item.description);
    const unit =
      item.soldBy && WEIGHED.has(item.soldBy) ? (item.soldBy as PublishItem["sellingUnit"]) : undefined;
    const rateBp = (item.taxRate ? context.taxRatesBp[item.taxRate] : undefined) ?? context.defaultRateBp;
    const fees = context.packagingOn
      ? (item.packagingItems ?? []).flatMap(({ itemId, qty }): PublishFee[] => {
          const packaging = byId.get(itemId);
          if (!packaging?.packagingClass) return [];
          const multiplier = Math.max(1, qty ?? 1);
          return [
            {
              id: packaging.id,
              sku: packaging.id,
              name: mainText(packaging.name) ?? packaging.id,
              ...(Object.keys(regional(packaging.name)).length > 0 && {
                nameLocalized: regional(packaging.name),
              }),
              class: packaging.packagingClass,
              amountMinor: packaging.priceMinor,
              ...(multiplier > 1 && { multiplier }),
            },
          ];
        })
      : [];
    const groups = (item.modifications ?? []).map((group) => {
      const chooseOne = group.type === "choose-one";
      return {
        id: group.slug,
        name: mainText(group.label) ?? group.slug,
        ...(Object.keys(regional(group.label)).length > 0 && { nameLocalized: regional(group.label) }),
        min: chooseOne && group.required ? 1 : 0,
        max: chooseOne ? 1 : group.options.length,
        options: group.options.map((option) => ({
          sku: option.slug,
          name: mainText(option.label) ?? option.slug,
          ...(Object.keys(regional(option.label)).length > 0 && { nameLocalized: regional(option.label) }),
          price: listedOptionDelta(list, item.id, option.priceDeltaMinor ?? 0),
        })),
      };
    });
    const labels = labelsOf(item).filter((label) => !context.labelsOff?.includes(label));
    const gtin = firstGtin(item);
    const description = mainText(item.description);
    return [
      {
        sku: item.id,
        name: mainText(item.name) ?? item.id,
        basePrice: listedPrice(list, item.id, item.priceMinor),
        currency: (foreignList ? list?.currency : undefined) ?? context.venueCurrency,
        available: item.inStock !== false,
        categoryPath: [sectionOf(context.sections, item.id) ?? ""],
        posRef: { variantId: item.id },
        ...(gtin && { gtin }),
        ...(Object.keys(names).length > 0 && { nameLocalized: names }),
        ...(description && { description }),
        ...(Object.keys(descriptions).length > 0 && { descriptionLocalized: descriptions }),
        ...(item.imageUrl && { imageUrl: item.imageUrl }),
        ...(groups.length > 0 && { modifierGroups: groups }),
        ...(unit && { sellingUnit: unit }),
        ...stockOf(item, context.stockMilli),
        labels,
        ...(item.sellingHours && item.sellingHours.length > 0 && { sellingHours: item.sellingHours }),
        ...(item.promotionPercent !== undefined && { promotionPercent: item.promotionPercent }),
        ...(item.noDiscounts && { noDiscounts: true }),
        taxRatePercent: rateBp / 100,
        ...(fees.length > 0 && { fees }),
      },
    ];
  });
}

/** The free stock (on hand less reserved, never below 0) of a brand's counted items, in thousandths by item id. */
export function freeStockMilli(
  stock: readonly Pick<StockUnitView, "id" | "onHandMilli" | "reservedMilli">[],
  brand: string,
): Map<string, number> {
  const prefix = `item:${brand}:`;
  const free = new Map<string, number>();
  for (const row of stock) {
    if (!row.id.startsWith(prefix) || row.onHandMilli === null) continue;
    free.set(row.id.slice(prefix.length), Math.max(0, row.onHandMilli - row.reservedMilli));
  }
  return free;
}
