import { RefreshCw } from "lucide-react";
import { useMemo, useState } from "react";
import { fieldOf } from "@/domain/binding";
import { useDates, useNow } from "@/domain/dates";
import { slashKey } from "@/domain/external-order/intake-config";
import { lastPublished, type PublishRecord } from "@/domain/external-order/menu-drift";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { asFields } from "@/domain/json-readers";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { t as translate, useT } from "@/i18n";
import { useNative } from "@/native/query";
import { listings } from "@/services/intake/intake-service";
import { whenText } from "@/services/intake/listing-rows";
import type { ListingRow } from "@/services/intake/listing-status";
import { readMenuSettingsOf } from "@/services/order-bridge/menu-bridge";
import {
  discountPercent,
  isNoCatalog,
  MOST_PAGES,
  type PlatformItem,
} from "@/services/order-bridge/platform-catalog";
import {
  Badge,
  Banner,
  Button,
  EmptyState,
  ErrorState,
  LoadingState,
  SearchField,
  Section,
  Select,
} from "@/ui";
import { useStoreWords } from "../menu/menu";
import { ProductEditor } from "../menu/product-editor";
import { CopyDialog } from "./copy-dialog";
import {
  type CatalogFilter,
  catalogLanguages,
  filterItems,
  groupItems,
  NO_FILTER,
  PAGE_ITEMS,
} from "./grouping";
import { ItemDialog } from "./item-dialog";
import { type CatalogData, usePlatformCatalog } from "./use-platform-catalog";

/** Whether this terminal edits the platform's own menu in place: a listing that takes menu edits, in manual mode. */
function useEditableMenu(row: ListingRow, operational: boolean): boolean {
  const authoring = asFields(row.listing.record.catalogCapabilities).supportsMenuAuthoring === true;
  const settings = useNative(
    authoring && !operational
      ? {
          key: ["delivery-menu-mode", row.bridgeVenueId, row.platform],
          read: () => listings.call(row.bridgeVenueId, (client) => readMenuSettingsOf(client, row.platform)),
        }
      : null,
  );
  return authoring && !operational && settings.data?.menuMode === "manual";
}

/** What the listing lets a terminal change in its catalog. */
export function catalogCapabilities(row: ListingRow) {
  const capabilities = asFields(row.listing.record.catalogCapabilities);
  return {
    availabilityEdit: capabilities.supportsAvailabilityEdit === true,
    availabilitySchedule: capabilities.supportsAvailabilitySchedule === true,
    priceEdit: capabilities.supportsPriceEdit === true,
  };
}

/** The fees this terminal last published for an item, for a platform that does not read them back. */
function publishedFees(
  record: PublishRecord | undefined,
  sku: string,
): { sku?: string; name: string; amountMinor: number; multiplier?: number }[] {
  return (record?.items[sku]?.fees ?? []).flatMap((fee) => {
    const { name, amountMinor, multiplier } = fee;
    if (!name?.trim() || typeof amountMinor !== "number") return [];
    return [
      {
        sku: fee.sku?.trim() ? fee.sku : undefined,
        name,
        amountMinor,
        ...(typeof multiplier === "number" && { multiplier }),
      },
    ];
  });
}

interface RowProps {
  item: PlatformItem;
  published: PublishRecord | undefined;
  data: CatalogData;
  bolt: boolean;
  language: string;
  onOpen(): void;
}

function ItemRow({ item, published, data, bolt, language, onOpen }: RowProps) {
  const t = useT("tessaron.delivery_catalog");
  const money = useMoney();
  const dates = useDates();
  const now = useNow(60_000);
  const mapped = data.mappings.some((mapping) => mapping.externalItemId === item.sku && mapping.posVariantId);
  const discount = discountPercent(item);
  const stock = data.stock && item.sku ? data.stock.get(item.sku) : undefined;
  const name = (language && item.nameLocalized[language]) || item.name;
  const mappedItem = data.mappings.find((mapping) => mapping.externalItemId === item.sku)?.posVariantId;
  return (
    <li>
      <button
        type="button"
        onClick={onOpen}
        className="flex w-full items-center gap-3 px-4 py-2.5 text-start hover:bg-fg/5"
      >
        {item.images[0] ? (
          <img
            src={item.images[0]}
            alt=""
            className="size-11 shrink-0 rounded-lg object-cover"
            loading="lazy"
          />
        ) : (
          <span className="size-11 shrink-0 rounded-lg bg-fg/5" />
        )}
        <span className="flex min-w-0 flex-1 flex-col gap-0.5">
          <span
            className={
              item.available ? "truncate font-semibold" : "truncate font-semibold text-fg-muted line-through"
            }
          >
            {name}
          </span>
          <span className="flex flex-wrap items-center gap-1.5 text-caption text-fg-muted">
            {!bolt && !item.available && <Badge>{t("inactive")}</Badge>}
            {item.availabilitySent && (
              <Badge tone="warn">
                {t(item.availabilitySent.state === "hidden" ? "hidden" : "sold_out")}
                {item.availabilitySent.until &&
                  ` ${t("until", { time: whenText(dates, item.availabilitySent.until, now) })}`}
              </Badge>
            )}
            {discount !== undefined ? (
              <Badge tone="info">{t("discount", { percent: discount })}</Badge>
            ) : (
              item.promotionPercent !== undefined && (
                <Badge tone="info">{t("promo_mark", { percent: item.promotionPercent })}</Badge>
              )
            )}
            <Badge tone={mapped ? "ok" : "neutral"}>{t(mapped ? "mapped" : "unmapped")}</Badge>
            <span className="tabular-nums">{item.sku || "—"}</span>
            {item.fees.map((fee) => (
              <span key={`${fee.sku ?? fee.name}`}>
                + {fee.name} {money(fee.price, { currency: item.currency || undefined })}
                {fee.multiplier !== undefined && fee.multiplier > 1 && ` ×${fee.multiplier}`}
              </span>
            ))}
            {item.fees.length === 0 &&
              publishedFees(published, item.sku).map((fee) => (
                <span key={`${fee.sku ?? fee.name}`} title={t("fee_published")}>
                  + {fee.name} {money(fee.amountMinor)}
                  {fee.multiplier !== undefined && fee.multiplier > 1 && ` ×${fee.multiplier}`} (
                  {t("fee_published")})
                </span>
              ))}
            {data.stock &&
              (stock
                ? t("stock_sent", { count: stock.quantity })
                : mappedItem
                  ? t("not_counted")
                  : t("not_mapped_stock"))}
          </span>
        </span>
        <span className="flex flex-col items-end tabular-nums">
          <span className="font-bold">{money(item.price, { currency: item.currency || undefined })}</span>
          {discount !== undefined && item.priceOriginal !== undefined && (
            <span className="text-caption text-fg-muted line-through">
              {money(item.priceOriginal, { currency: item.currency || undefined })}
            </span>
          )}
        </span>
      </button>
    </li>
  );
}

/** A filter's choices: the empty one for everything first, then each name as it stands. */
const narrowing = (everything: string, names: readonly string[]) => [
  { value: "", label: everything },
  ...names.map((name) => ({ value: name, label: name })),
];

interface CatalogViewProps {
  row: ListingRow;
  brand: string;
  /** The board's tab, where the item dialog offers what the operation needs. */
  operational: boolean;
  /** For "Availability on all listings": whether the item needs the dialog across listings. */
  acrossListings?(venueItemId: string): boolean;
}

export function CatalogView({ row, brand, operational, acrossListings }: CatalogViewProps) {
  const t = useT("tessaron.delivery_catalog");
  const storeT = useStoreWords(row, t);
  const dates = useDates();
  const now = useNow(60_000);
  const { data, error, isFetching, refetch, progress } = usePlatformCatalog(row, brand);
  const [filter, setFilter] = useState<CatalogFilter>(NO_FILTER);
  const [page, setPage] = useState(0);
  const [open, setOpen] = useState<PlatformItem>();
  const [copying, setCopying] = useState(false);
  const [creating, setCreating] = useState(false);
  const editable = useEditableMenu(row, operational);
  const published = useSetting(lastPublished)[slashKey(row.bridgeVenueId, row.platform)];
  const bolt = row.platform === "bolt";
  const change = (patch: Partial<CatalogFilter>) => {
    setFilter({ ...filter, ...patch });
    setPage(0);
  };
  const filtered = useMemo(() => (data ? filterItems(data.catalog.items, filter) : []), [data, filter]);
  const pages = Math.max(1, Math.ceil(filtered.length / PAGE_ITEMS));
  const shown = filtered.slice(page * PAGE_ITEMS, (page + 1) * PAGE_ITEMS);
  const groups = data ? groupItems(shown, data.categories, filter.language, t("no_category")) : [];
  const categories = data
    ? [...new Set(data.catalog.items.flatMap((item) => item.categories.map((c) => c.name)))]
    : [];
  const languages = data ? catalogLanguages(data.catalog.items) : [];
  const unmapped = data?.catalog.items.filter(
    (item) => !data.mappings.some((mapping) => mapping.externalItemId === item.sku && mapping.posVariantId),
  ).length;

  async function refresh() {
    await listings.refresh();
    await refetch();
  }

  return (
    <Section
      title={t("title")}
      actions={
        <>
          {editable && data && (
            <Button variant="outline" onClick={() => setCreating(true)}>
              {translate("tessaron.delivery_product.new_button")}
            </Button>
          )}
          {!operational && data && (
            <Button variant="outline" onClick={() => setCopying(true)}>
              {translate("tessaron.delivery_copy.open")}
            </Button>
          )}
          <Button variant="outline" icon={RefreshCw} busy={isFetching} onClick={() => void refresh()}>
            {data ? t("refresh") : t("fetch")}
          </Button>
        </>
      }
    >
      {isFetching && (
        <p role="status" className="text-caption text-fg-muted">
          {progress ? t("fetching_page", progress) : t("fetching")}
        </p>
      )}
      {error && !data && isNoCatalog(error) ? (
        <EmptyState
          title={storeT("no_menu", { platform: platformLabel(row.platform) })}
          description={storeT("no_menu_hint", { platform: platformLabel(row.platform) })}
        />
      ) : error && !data ? (
        <ErrorState
          message={t("load_failed", { message: failureText(error) })}
          onRetry={() => void refetch()}
        />
      ) : !data ? (
        <LoadingState />
      ) : (
        <>
          <p className="text-caption text-fg-muted">
            {t("count", {
              count: data.catalog.items.length,
              time: whenText(dates, data.catalog.fetchedAt, now),
            })}
          </p>
          {bolt && <Banner tone="info">{t("bolt_no_availability")}</Banner>}
          {data.stock && <Banner tone="info">{t("auto_stock", { count: unmapped ?? 0 })}</Banner>}
          {data.catalog.truncated && (
            <Banner tone="warn">
              {t("truncated", { pages: MOST_PAGES, total: data.catalog.totalPages })}
            </Banner>
          )}
          {data.catalog.items.length === 0 ? (
            <EmptyState title={t("empty")} />
          ) : (
            <>
              <div className="flex flex-wrap gap-2">
                <SearchField
                  className="min-w-56 flex-1"
                  placeholder={t("search")}
                  {...fieldOf(filter, change, "query")}
                />
                <Select
                  className="w-48"
                  aria-label={t("category")}
                  options={narrowing(t("all_categories"), categories)}
                  {...fieldOf(filter, change, "category")}
                />
                {!bolt && (
                  <Select
                    className="w-40"
                    aria-label={t("availability")}
                    options={(["all", "available", "unavailable"] as const).map((value) => ({
                      value,
                      label: t(value),
                    }))}
                    {...fieldOf(filter, change, "availability")}
                  />
                )}
                {languages.length > 0 && (
                  <Select
                    className="w-40"
                    aria-label={t("language")}
                    options={narrowing(t("original_names"), languages)}
                    {...fieldOf(filter, change, "language")}
                  />
                )}
              </div>
              {filtered.length !== data.catalog.items.length && (
                <p className="text-caption text-fg-muted">
                  {t("matching", { shown: filtered.length, total: data.catalog.items.length })}
                </p>
              )}
              <div className="flex flex-col gap-4">
                {groups.map((group) => (
                  <section key={group.key} aria-label={group.label} className="rounded-xl border bg-surface">
                    <h4 className="flex items-center gap-2 border-b px-4 py-2 font-semibold">
                      {group.label}
                      {group.inactive && <Badge>{t("inactive")}</Badge>}
                    </h4>
                    <ul className="divide-y">
                      {group.items.map((item, index) => (
                        <ItemRow
                          // biome-ignore lint/suspicious/noArrayIndexKey: a platform item may have no sku
                          key={`${item.sku}-${index}`}
                          item={item}
                          published={published}
                          data={data}
                          bolt={bolt}
                          language={filter.language}
                          onOpen={() => setOpen(item)}
                        />
                      ))}
                    </ul>
                  </section>
                ))}
              </div>
              {filtered.length > PAGE_ITEMS && (
                <div className="flex flex-wrap items-center gap-2 text-caption">
                  <span className="flex-1 text-fg-muted">
                    {t("showing", {
                      from: page * PAGE_ITEMS + 1,
                      to: Math.min(filtered.length, (page + 1) * PAGE_ITEMS),
                      total: filtered.length,
                    })}
                  </span>
                  <Button size="sm" variant="outline" disabled={page === 0} onClick={() => setPage(page - 1)}>
                    {t("previous")}
                  </Button>
                  <span className="tabular-nums">{t("page", { page: page + 1, count: pages })}</span>
                  <Button
                    size="sm"
                    variant="outline"
                    disabled={page + 1 >= pages}
                    onClick={() => setPage(page + 1)}
                  >
                    {t("next")}
                  </Button>
                </div>
              )}
            </>
          )}
        </>
      )}
      {creating && data && (
        <ProductEditor
          row={row}
          data={data}
          onSaved={() => void refetch()}
          onClose={() => setCreating(false)}
        />
      )}
      {copying && data && (
        <CopyDialog
          row={row}
          brand={brand}
          catalog={data.catalog}
          categories={data.categories}
          onClose={() => setCopying(false)}
        />
      )}
      {open && data && (
        <ItemDialog
          row={row}
          item={open}
          data={data}
          language={filter.language}
          operational={operational}
          editable={editable}
          acrossListings={acrossListings}
          onChanged={() => void refetch()}
          onClose={() => setOpen(undefined)}
        />
      )}
    </Section>
  );
}
