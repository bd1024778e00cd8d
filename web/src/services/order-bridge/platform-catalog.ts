// A listing's products as the platform holds them: the paged read, its categories and mappings, and the edits a
// terminal sends back (availability, price, stock counts).

import { isLabelId, type LabelId } from "@/domain/catalog/platform-labels";
import { asFields, asList, asText, type Fields } from "@/domain/json-readers";
import type { BridgeClient } from "./bridge-client";
import { DeliveryApiError } from "./bridge-errors";
import { boolean, integer, list, nullable, openRecord, optional, record, text } from "./shapes";

export interface CatalogFee {
  sku?: string;
  name: string;
  nameLocalized?: Record<string, string>;
  price: number;
  class?: "container" | "cup" | "deposit";
  multiplier?: number;
}

export interface CatalogOptionGroup {
  name: string;
  nameLocalized?: Record<string, string>;
  min?: number;
  max?: number;
  options: { sku?: string; name: string; nameLocalized?: Record<string, string>; price: number }[];
}

export interface PlatformItem {
  sku: string;
  name: string;
  nameLocalized: Record<string, string>;
  description?: string;
  descriptionLocalized: Record<string, string>;
  price: number;
  priceOriginal?: number;
  currency: string;
  available: boolean;
  availabilitySent?: { state: "unavailable" | "hidden"; until?: string };
  images: string[];
  categories: { name: string; nameLocalized?: Record<string, string> }[];
  barcodes: string[];
  labels: LabelId[];
  promotionPercent?: number;
  noDiscounts?: boolean;
  fees: CatalogFee[];
  optionGroups: CatalogOptionGroup[];
  sellingHours: { day: string; open: string; close: string }[];
}

export interface PlatformCategory {
  id: string;
  name: string;
  nameLocalized?: Record<string, string>;
  parentId?: string;
  active?: boolean;
  imageUrl?: string;
}

export interface PlatformMapping {
  externalItemId: string;
  posVariantId: string | null;
  updatedAt?: string;
}

const texts = (value: unknown): Record<string, string> => {
  const map: Record<string, string> = {};
  for (const [tag, text] of Object.entries(asFields(value))) if (typeof text === "string") map[tag] = text;
  return map;
};
const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : undefined);
const localized = (value: unknown) => (value === undefined ? undefined : texts(value));

function readFee(value: Fields): CatalogFee | undefined {
  const name = asText(value.name);
  const price = num(value.price);
  if (name === undefined || price === undefined) return undefined;
  const feeClass = asText(value.class);
  return {
    ...(asText(value.sku) !== undefined && { sku: asText(value.sku) }),
    name,
    ...(value.nameLocalized !== undefined && { nameLocalized: texts(value.nameLocalized) }),
    price,
    ...((feeClass === "container" || feeClass === "cup" || feeClass === "deposit") && { class: feeClass }),
    ...(num(value.multiplier) !== undefined && { multiplier: num(value.multiplier) }),
  };
}

/** A platform item as the screens read it; anything of another kind reads as absent. */
export function readPlatformItem(value: unknown): PlatformItem {
  const item = asFields(value);
  const sent = asFields(item.availabilitySent);
  const sentState = asText(sent.state);
  return {
    sku: asText(item.sku) ?? "",
    name: asText(item.name) ?? "",
    nameLocalized: texts(item.nameLocalized),
    description: asText(item.description),
    descriptionLocalized: texts(item.descriptionLocalized),
    price: num(item.price) ?? 0,
    priceOriginal: num(item.priceOriginal),
    currency: asText(item.currency) ?? "",
    available: item.available !== false,
    ...((sentState === "unavailable" || sentState === "hidden") && {
      availabilitySent: { state: sentState, until: asText(sent.until) },
    }),
    images: asList(item.images).flatMap((url) => (typeof url === "string" && url !== "" ? [url] : [])),
    categories: asList(item.categories).flatMap((raw) => {
      const category = asFields(raw);
      const name = asText(category.name);
      return name === undefined ? [] : [{ name, nameLocalized: localized(category.nameLocalized) }];
    }),
    barcodes: asList(item.barcodes).flatMap((code) => (typeof code === "string" ? [code] : [])),
    labels: asList(item.labels).flatMap((label) =>
      typeof label === "string" && isLabelId(label) ? [label] : [],
    ),
    promotionPercent: num(item.promotionPercent),
    noDiscounts: item.noDiscounts === true ? true : undefined,
    fees: asList(item.fees).flatMap((fee) => readFee(asFields(fee)) ?? []),
    optionGroups: asList(item.optionGroups).flatMap((raw) => {
      const group = asFields(raw);
      const name = asText(group.name);
      if (name === undefined) return [];
      return [
        {
          name,
          nameLocalized: localized(group.nameLocalized),
          min: num(group.min),
          max: num(group.max),
          options: asList(group.options).flatMap((rawOption) => {
            const option = asFields(rawOption);
            const optionName = asText(option.name);
            if (optionName === undefined) return [];
            return [
              {
                sku: asText(option.sku),
                name: optionName,
                nameLocalized: localized(option.nameLocalized),
                price: num(option.price) ?? 0,
              },
            ];
          }),
        },
      ];
    }),
    sellingHours: asList(item.sellingHours).flatMap((raw) => {
      const hours = asFields(raw);
      const [day, open, close] = [asText(hours.day), asText(hours.open), asText(hours.close)];
      return day && open && close ? [{ day, open, close }] : [];
    }),
  };
}

/** Bolt Food serves its whole menu at once; the others are read 100 at a time, at most 20 pages. */
export const MOST_PAGES = 20;
const PAGE_SIZE = 100;

const menuPage = record({
  items: list(openRecord({})),
  page: optional(integer(1)),
  totalPages: optional(integer(0)),
  fetchedAt: optional(text),
});
const categoriesAnswer = record({ categories: list(openRecord({})), fetchedAt: optional(text) });
const mappingsAnswer = record({
  mappings: list(record({ externalItemId: text, posVariantId: nullable(text), updatedAt: optional(text) })),
});
const storedAnswer = record({ stored: boolean });
const removedAnswer = record({ removed: boolean });
const editAnswer = record({ edited: integer(0) });

export interface PlatformCatalog {
  items: PlatformItem[];
  fetchedAt: string | undefined;
  totalPages: number;
  /** More pages than were read. */
  truncated: boolean;
}

export const listingPath = (bridgeVenueId: string, platform: string) =>
  `/delivery/venues/${encodeURIComponent(bridgeVenueId)}/platforms/${encodeURIComponent(platform)}`;

/** Reads a listing's catalog, saying "Fetching page n of m" from the second page on. */
export async function readPlatformCatalog(
  client: BridgeClient,
  platform: string,
  onPage?: (page: number, total: number) => void,
): Promise<PlatformCatalog> {
  const path = `${listingPath(client.venueId, platform)}/menu`;
  if (platform === "bolt") {
    const whole = await client.bridgeRequest("GET", `${path}?page=1`, menuPage);
    return {
      items: whole.items.map(readPlatformItem),
      fetchedAt: whole.fetchedAt,
      totalPages: 1,
      truncated: false,
    };
  }
  const items: PlatformItem[] = [];
  let fetchedAt: string | undefined;
  let totalPages = 1;
  for (let page = 1; page <= Math.min(totalPages, MOST_PAGES); page += 1) {
    if (page > 1) onPage?.(page, Math.min(totalPages, MOST_PAGES));
    const answer = await client.bridgeRequest("GET", `${path}?page=${page}&pageSize=${PAGE_SIZE}`, menuPage);
    items.push(...answer.items.map(readPlatformItem));
    fetchedAt ??= answer.fetchedAt;
    totalPages = answer.totalPages ?? 1;
  }
  return { items, fetchedAt, totalPages, truncated: totalPages > MOST_PAGES };
}

/** The bridge holds no catalog of the listing to read: the platform has none for it yet. */
export function isNoCatalog(error: unknown): boolean {
  return error instanceof DeliveryApiError && error.status === 404 && error.code === "not_found";
}

export async function readPlatformCategories(
  client: BridgeClient,
  platform: string,
): Promise<PlatformCategory[]> {
  const answer = await client.bridgeRequest(
    "GET",
    `${listingPath(client.venueId, platform)}/categories`,
    categoriesAnswer,
  );
  return answer.categories.flatMap((raw) => {
    const id = asText(raw.id);
    const name = asText(raw.name);
    if (id === undefined || name === undefined) return [];
    return [
      {
        id,
        name,
        nameLocalized: localized(raw.nameLocalized),
        parentId: asText(raw.parentId),
        active: typeof raw.active === "boolean" ? raw.active : undefined,
        imageUrl: asText(raw.imageUrl),
      },
    ];
  });
}

export async function readMappings(client: BridgeClient, platform: string): Promise<PlatformMapping[]> {
  return (
    await client.bridgeRequest("GET", `${listingPath(client.venueId, platform)}/mappings`, mappingsAnswer)
  ).mappings;
}

/** One product's change: at least one field beside its sku. */
export interface CatalogEdit {
  sku: string;
  active?: boolean;
  availability?: "available" | "unavailable" | "hidden";
  availableAt?: string;
  priceMinor?: number;
  quantity?: number;
  quantityUnit?: "g" | "ml";
}

export async function editCatalog(
  client: BridgeClient,
  platform: string,
  items: CatalogEdit[],
): Promise<number> {
  if (items.length === 0) throw new Error("a catalog edit names at least one item");
  return (
    await client.bridgeRequest("PUT", `${listingPath(client.venueId, platform)}/catalog`, editAnswer, {
      items,
    })
  ).edited;
}

export async function storeMapping(
  client: BridgeClient,
  platform: string,
  sku: string,
  posVariantId: string,
) {
  const path = `${listingPath(client.venueId, platform)}/mappings/${encodeURIComponent(sku)}`;
  await client.bridgeRequest("PUT", path, storedAnswer, { posVariantId });
}

export async function removeMapping(client: BridgeClient, platform: string, sku: string) {
  const path = `${listingPath(client.venueId, platform)}/mappings/${encodeURIComponent(sku)}`;
  await client.bridgeRequest("DELETE", path, removedAnswer);
}

/** The discount shown in the app: round((1 − price ÷ original) × 100) when the original is above the price. */
export function discountPercent(item: Pick<PlatformItem, "price" | "priceOriginal">): number | undefined {
  if (item.priceOriginal === undefined || !(item.priceOriginal > item.price)) return undefined;
  return Math.round((1 - item.price / item.priceOriginal) * 100);
}

type Named = { name: string; nameLocalized?: Record<string, string> };

/**
 * The category of `categories` that goes by a name of `named` in any of their languages: where an item's category,
 * which the item names, stands among the platform's.
 */
export function categoryNamed<Category extends Named>(
  categories: readonly Category[],
  named: Named,
): Category | undefined {
  const namesOf = (category: Named) => [category.name, ...Object.values(category.nameLocalized ?? {})];
  const names = namesOf(named);
  return categories.find((category) => namesOf(category).some((name) => names.includes(name)));
}

/** Whether an item matches a search: its name, any localized name, its sku or a barcode. */
export function matchesSearch(item: PlatformItem, query: string): boolean {
  const wanted = query.trim().toLowerCase();
  if (wanted === "") return true;
  return [item.name, ...Object.values(item.nameLocalized), item.sku, ...item.barcodes].some((text) =>
    text.toLowerCase().includes(wanted),
  );
}
