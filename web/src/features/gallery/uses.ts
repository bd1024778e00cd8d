// Where the venue uses its pictures.

import { allItems } from "@/domain/catalog/document";
import { readOwnCatalog } from "@/domain/catalog/own";
import { readCachedBrands } from "@/domain/catalog/published";
import { asFields, asRows, asText, parseJson } from "@/domain/json-readers";
import { resolveText } from "@/domain/localized";
import { declaredSetting, getSetting, storedText } from "@/domain/settings";
import { type Brand, type BrandMark, brandMarkUrl } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import type { SettingDeclaration } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";

export type GallerySection = "menu" | "staff" | "documents" | "payments" | "library";

type Use = [url: unknown, name: string];

const MARKS: BrandMark[] = [
  "wordmark",
  "icon",
  "lockup",
  "wordmarkAttributed",
  "lockupAttributed",
  "lockupFull",
];

const documentProfiles = declaredSetting(venueSettings.documentProfiles);
const orderDisplay = declaredSetting(venueSettings.orderDisplay);

const stored = (setting: SettingDeclaration) => parseJson(storedText(setting)) ?? storedText(setting);

async function menuUses(): Promise<Use[]> {
  const brands = [...(await readCachedBrands()), ...(readOwnCatalog()?.brands ?? [])];
  return allItems(brands.flatMap(({ sections }) => sections))
    .filter((item) => item.imageUrl)
    .map((item) => [
      item.imageUrl,
      resolveText(item.name, currentLanguage()) || t("tessaron.gallery.name_menu_item"),
    ]);
}

async function staffUses(): Promise<Use[]> {
  return (await unwrap(commands.getStaff())).map(({ avatarUrl, name }) => [avatarUrl, name]);
}

function brandUses(brand: Brand): Use[] {
  const nameOf = (mark: BrandMark) => t(`tessaron.gallery.name_brand_${mark}`, { brand: brand.name });
  return [
    [brand.logoUrl, brand.name],
    ...MARKS.map((mark): Use => [brandMarkUrl(brand, mark), nameOf(mark)]),
  ];
}

function documentUses(): Use[] {
  return [
    [asFields(stored(venueSettings.receipt)).logo, t("tessaron.gallery.name_receipt_logo")],
    ...getSetting(documentProfiles).map(({ logo, name, id }): Use => [logo, String(name ?? id)]),
    [asFields(stored(venueSettings.bagSlip)).logo, t("tessaron.gallery.name_bag_slip_logo")],
    [getSetting(orderDisplay).logoUrl, t("tessaron.gallery.name_display_idle_logo")],
    [stored(venueSettings.kioskIdleImage), t("tessaron.gallery.name_kiosk_idle")],
    [stored(venueSettings.coverImage), t("tessaron.gallery.name_lock_cover")],
    ...getSetting(venue.brands).flatMap(brandUses),
  ];
}

function paymentUses(): Use[] {
  return asRows(stored(venueSettings.paymentMethods)).map(({ logo, label, id }) => [
    logo,
    asText(label) ?? String(id),
  ]);
}

/** By address: the first section in which a picture is used, and the names of all that use it. */
export async function readUses() {
  const usesBySection: [GallerySection, Use[]][] = [
    ["menu", await menuUses()],
    ["staff", await staffUses()],
    ["documents", documentUses()],
    ["payments", paymentUses()],
  ];
  const found = new Map<unknown, { section: GallerySection; names: Set<string> }>();
  for (const [section, uses] of usesBySection) {
    for (const [url, name] of uses) {
      const entry = found.get(url) ?? { section, names: new Set() };
      entry.names.add(name);
      found.set(url, entry);
    }
  }
  return found;
}
