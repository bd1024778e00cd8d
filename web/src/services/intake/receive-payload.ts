// How a bridge order becomes the engine's `external_order.receive`: its lines placed on the venue's catalog and
// brands, and the packaging that a platform sends as an option split off into lines of its own.

import { allItems } from "@/domain/catalog/document";
import type { CatalogBrand, CatalogItem } from "@/domain/catalog/types";
import type { VenueMapRow } from "@/domain/external-order/intake-config";
import type { ExternalItem, ExternalOrderReceivePayload } from "@/native/bindings.gen";
import type { BridgeOrder, BridgeOrderItem } from "../order-bridge/bridge-order";

/** What the lines of one storefront's orders are placed with. */
export interface BrandContext {
  fallbackBrand: string;
  knownBrands: string[];
  /** Catalog item id → its brand, over the row's brands. */
  brandIndex: Map<string, string>;
  /** Catalog items of the row's brands that are packaging. */
  packagingIds: Set<string>;
}

const isPackaging = (item: CatalogItem) => Boolean(item.packagingClass);

export function brandContext(row: VenueMapRow, catalogs: readonly CatalogBrand[]): BrandContext {
  const brandIndex = new Map<string, string>();
  const packagingIds = new Set<string>();
  for (const { brand, sections } of catalogs) {
    if (!row.brands.includes(brand)) continue;
    for (const item of allItems(sections)) {
      if (!brandIndex.has(item.id)) brandIndex.set(item.id, brand);
      if (isPackaging(item)) packagingIds.add(item.id);
    }
  }
  return { fallbackBrand: row.fallbackBrand, knownBrands: row.brands, brandIndex, packagingIds };
}

/** Text that is there and not empty. */
const given = (value: string | undefined | null): value is string =>
  typeof value === "string" && value !== "";

function catalogItemOf(line: BridgeOrderItem, { brandIndex }: BrandContext): string | undefined {
  const indexed = brandIndex.size > 0;
  if (given(line.mappedVariantId) && (!indexed || brandIndex.has(line.mappedVariantId))) {
    return line.mappedVariantId;
  }
  if (given(line.sku) && brandIndex.has(line.sku)) return line.sku;
  return undefined;
}

function brandOf(line: BridgeOrderItem, catalogItemId: string | undefined, context: BrandContext): string {
  const { knownBrands, brandIndex, fallbackBrand } = context;
  if (given(line.brand) && (knownBrands.length === 0 || knownBrands.includes(line.brand))) return line.brand;
  return (catalogItemId && brandIndex.get(catalogItemId)) || fallbackBrand;
}

/** A packaging option becomes a line of its own, after the line it came with. */
function splitPackaging(lines: BridgeOrderItem[], { packagingIds }: BrandContext): BridgeOrderItem[] {
  if (packagingIds.size === 0) return lines;
  return lines.flatMap((line) => {
    const packaging = line.modifiers.filter((modifier) => packagingIds.has(modifier.externalId));
    if (packaging.length === 0) return [line];
    const kept = { ...line, modifiers: line.modifiers.filter((modifier) => !packaging.includes(modifier)) };
    return [
      kept,
      ...packaging.map(
        (modifier): BridgeOrderItem => ({
          externalId: `${line.externalId}/${modifier.externalId}`,
          sku: modifier.externalId,
          name: modifier.name,
          quantity: line.quantity,
          unitPrice: modifier.price,
          ...(modifier.priceOriginal !== undefined && { unitPriceOriginal: modifier.priceOriginal }),
          modifiers: [],
          mappedVariantId: null,
        }),
      ),
    ];
  });
}

function itemOf(line: BridgeOrderItem, context: BrandContext): ExternalItem {
  const catalogItemId = catalogItemOf(line, context);
  const brand = brandOf(line, catalogItemId, context);
  const { measure } = line;
  return {
    externalId: line.externalId,
    ...(given(brand) && { brand }),
    ...(catalogItemId !== undefined && { catalogItemId }),
    name: line.name,
    qty: line.quantity,
    unitPriceMinor: line.unitPrice,
    ...(line.unitPriceOriginal !== undefined && { unitPriceOriginalMinor: line.unitPriceOriginal }),
    ...(line.unitPriceExpected !== undefined && { unitPriceExpectedMinor: line.unitPriceExpected }),
    modifiers: line.modifiers.map((modifier) => ({
      name: modifier.name,
      priceDeltaMinor: modifier.price,
      ...(modifier.priceOriginal !== undefined && { priceDeltaOriginalMinor: modifier.priceOriginal }),
      ...(modifier.priceExpected !== undefined && { priceDeltaExpectedMinor: modifier.priceExpected }),
    })),
    ...(given(line.notes) && { note: line.notes }),
    ...(measure &&
      measure.quantity > 0 && {
        measure: { quantityMilli: Math.round(measure.quantity * 1000), unit: measure.unit },
      }),
  };
}

/** The receive payload of an order that came through `bridgeVenueId`. */
export function receivePayload(
  order: BridgeOrder,
  bridgeVenueId: string,
  context: BrandContext,
): ExternalOrderReceivePayload {
  const items = splitPackaging(order.items, context).map((line) => itemOf(line, context));
  const brands = new Set(items.map((item) => item.brand ?? ""));
  const [onlyBrand] = brands;
  const pickup = order.fulfillment === "customer_pickup";
  const { customer, totals } = order;
  return {
    externalOrderId: order.id,
    platform: order.platform,
    bridgeVenueId,
    ...(given(order.displayCode) && { displayCode: order.displayCode }),
    ...(brands.size === 1 && given(onlyBrand) && { brand: onlyBrand }),
    orderType: pickup ? "take_away" : "delivery",
    channel: pickup ? "takeaway" : "delivery",
    ...(given(order.acceptDeadline) && { acceptDeadline: order.acceptDeadline }),
    isPreOrder: order.isPreOrder,
    ...(given(order.scheduledFor) && { scheduledFor: order.scheduledFor }),
    ...(given(order.readyBy) && { readyBy: order.readyBy }),
    paymentType: order.paymentType,
    ...(given(customer.name) && { customerName: customer.name }),
    ...(given(customer.phone) && { customerPhone: customer.phone }),
    ...(given(customer.note) && { customerNote: customer.note }),
    ...(order.fulfillment === "merchant_delivery" && { deliveredBy: "venue" }),
    ...(order.deliveryAddress && { deliveryAddress: order.deliveryAddress }),
    ...(order.platformBrand && {
      platformBrand: {
        key: order.platformBrand.key,
        ...(given(order.platformBrand.name) && { name: order.platformBrand.name }),
      },
    }),
    ...(order.isTest === true && { isTest: true }),
    ...(order.remake && { remake: order.remake }),
    items,
    currency: totals.currency,
    totalMinor: totals.grandTotal,
    itemsTotalMinor: totals.itemsTotal,
    ...(totals.fees !== undefined && { feesMinor: totals.fees }),
    ...(order.promotions === null && { promotions: null }),
    ...(order.promotions &&
      order.promotions !== null && {
        promotions: order.promotions.map((promotion) => ({
          ...(promotion.name !== undefined && { name: promotion.name }),
          ...(promotion.type !== undefined && { type: promotion.type }),
          ...(promotion.discountMinor !== undefined && { discountMinor: promotion.discountMinor }),
          ...(promotion.venueSponsoredMinor !== undefined && {
            venueSponsoredMinor: promotion.venueSponsoredMinor,
          }),
        })),
      }),
  };
}
