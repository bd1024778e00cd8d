import { useState } from "react";
import { allItems, readCatalogDocument, sectionsOfBrand } from "@/domain/catalog/document";
import type { CatalogSection } from "@/domain/catalog/types";
import { useDates, useNow } from "@/domain/dates";
import { readBridgeUrl, readStockSwitch, stockSyncSetting } from "@/domain/external-order/intake-config";
import { failureText } from "@/domain/failures";
import { parseJson } from "@/domain/json-readers";
import { resolveText } from "@/domain/localized";
import { useModule } from "@/domain/modules";
import { useMoney } from "@/domain/money";
import { useSetting, useStoredText } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { nativeIntake } from "@/services/intake/intake-native";
import { listings, stockPush } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import { whenText } from "@/services/intake/listing-rows";
import { pushedStockCounts } from "@/services/intake/stock-push";
import {
  editCatalog,
  readMappings,
  readPlatformCatalog,
  removeMapping,
  storeMapping,
} from "@/services/order-bridge/platform-catalog";
import { applyReport, type PosItem, reconcile } from "@/services/order-bridge/reconcile";
import { Banner, Button, Chip, ErrorState, LoadingState, Section, toast } from "@/ui";
import { SendingSwitch } from "../sending-switch";
import { MapPicker } from "./map-picker";

interface MappingTabProps {
  bridgeVenueId: string;
  platform: string;
  brand: string;
}

function posItemsOf(sections: readonly CatalogSection[]): PosItem[] {
  const out: PosItem[] = [];
  const walk = (list: readonly CatalogSection[]) => {
    for (const section of list) {
      for (const item of section.items) {
        const first = item.barcodes?.[0];
        const gtin = typeof first === "string" ? first : first?.code;
        out.push({
          item,
          name: resolveText(item.name),
          section: resolveText(section.title),
          ...(gtin && { gtin }),
        });
      }
      walk(section.sections ?? []);
    }
  };
  walk(sections);
  return out;
}

function useMapping({ bridgeVenueId, platform, brand }: MappingTabProps, inventoryOn: boolean) {
  const venueCurrency = useSetting(venue.currency);
  return useNative({
    key: ["delivery-mapping", bridgeVenueId, platform, brand, inventoryOn],
    read: async () => {
      const call = <T,>(work: Parameters<typeof listings.call<T>>[1]) => listings.call(bridgeVenueId, work);
      const [catalog, mappings, stored] = await Promise.all([
        call((client) => readPlatformCatalog(client, platform)),
        call((client) => readMappings(client, platform)),
        nativeIntake.catalog(brand),
      ]);
      const sections = sectionsOfBrand(readCatalogDocument(parseJson(stored)), brand);
      const posItems = posItemsOf(sections);
      const report = await call((client) =>
        reconcile(client, platform, catalog.items, posItems, venueCurrency),
      );
      const counts = inventoryOn
        ? pushedStockCounts(await nativeIntake.stock(), brand, sections, mappings)
        : [];
      return {
        catalog,
        mappings,
        posItems,
        venueItems: new Map(allItems(sections).map((item) => [item.id, item])),
        report,
        counts,
      };
    },
  });
}

function AutomaticStock({ bridgeVenueId, brand, unmapped }: MappingTabProps & { unmapped: number }) {
  const t = useT("tessaron.delivery_mapping");
  const dates = useDates();
  const now = useNow(30_000);
  const inventoryOn = useModule("inventory");
  const stored = readStockSwitch(useStoredText(stockSyncSetting(bridgeVenueId)));
  const bridge = readBridgeUrl(useStoredText(venueSettings.intakeBridge));
  const on = stored?.brand === brand && stored.baseUrl === bridge;
  const results = stockPush.results();
  const result = results[stockSyncSetting(bridgeVenueId).key];

  async function toggle(next: boolean) {
    try {
      await stockPush.setAutomatic(bridgeVenueId, brand, next);
    } catch (error) {
      toast.error(failureText(error));
    }
  }

  const status = !on
    ? t("auto_off")
    : !inventoryOn
      ? t("auto_paused")
      : !result || result.phase === "waiting"
        ? t("auto_waiting")
        : result.phase === "sending"
          ? t("auto_sending")
          : result.phase === "error"
            ? t("auto_error", { message: result.message })
            : result.count === 0
              ? t("auto_none")
              : t("auto_idle", { count: result.count, at: whenText(dates, result.at, now) });
  return (
    <div className="flex flex-col gap-2 rounded-xl border p-4">
      <div className="flex items-center gap-3">
        <div className="flex-1">
          <p className="font-semibold">{t("auto_stock")}</p>
          <p className="text-caption text-fg-muted">{t("auto_stock_hint")}</p>
        </div>
        <SendingSwitch label={t("auto_stock")} checked={on} send={toggle} />
      </div>
      <p role="status" className="text-caption">
        {status}
      </p>
      {on && unmapped > 0 && <Banner tone="warn">{t("auto_unmapped", { count: unmapped })}</Banner>}
    </div>
  );
}

export function MappingTab(props: MappingTabProps) {
  const t = useT("tessaron.delivery_mapping");
  const money = useMoney();
  const dates = useDates();
  const now = useNow(60_000);
  const inventoryOn = useModule("inventory");
  const { data, error, refetch } = useMapping(props, inventoryOn);
  const listing = intakeStore.use((state) =>
    state.platformVenues[props.bridgeVenueId]?.find((each) => each.platform === props.platform),
  );
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string>();
  const [picked, setPicked] = useState<Record<string, string>>({});
  const brandShown = brandName(useSetting(venue.brands), props.brand, useLanguage());

  async function change(work: () => Promise<unknown>) {
    setBusy(true);
    setFailure(undefined);
    try {
      await work();
      await refetch();
    } catch (failed) {
      setFailure(failureText(failed));
    } finally {
      setBusy(false);
    }
  }

  if (error && !data)
    return (
      <ErrorState
        message={t("load_failed", { message: failureText(error) })}
        onRetry={() => void refetch()}
      />
    );
  if (!data) return <LoadingState />;

  const call = <T,>(work: Parameters<typeof listings.call<T>>[1]) => listings.call(props.bridgeVenueId, work);
  const mappedSkus = new Set(
    data.mappings.filter((mapping) => mapping.posVariantId).map((m) => m.externalItemId),
  );
  const platformName = new Map(data.catalog.items.map((item) => [item.sku, item.name]));
  const suggested = data.report.matched.filter((match) => !mappedSkus.has(match.externalItemId ?? match.sku));
  const platformOnly = data.report.platformOnly.filter((entry) => !mappedSkus.has(entry.sku));
  const unmapped = data.catalog.items.filter((item) => !mappedSkus.has(item.sku)).length;
  const boltStore = props.platform === "bolt" && listing?.venueType === "store";

  async function push() {
    const lines = pushedStockCounts(
      await nativeIntake.stock(),
      props.brand,
      sectionsOfBrand(readCatalogDocument(parseJson(await nativeIntake.catalog(props.brand))), props.brand),
      data?.mappings ?? [],
    );
    if (lines.length === 0) return;
    await call((client) => editCatalog(client, props.platform, lines));
    toast.success(t("pushed", { count: lines.length }));
    if (props.platform === "bolt") stockPush.invalidate(stockSyncSetting(props.bridgeVenueId).key);
  }

  return (
    <div className="flex flex-col gap-5">
      <Section title={t("title")}>
        <p className="text-caption">
          {t("counts", {
            platformCount: data.catalog.items.length,
            time: whenText(dates, data.catalog.fetchedAt, now),
            catalogCount: data.posItems.length,
            brand: brandShown,
          })}
        </p>
        {data.posItems.length === 0 && <Banner tone="warn">{t("no_catalog", { brand: brandShown })}</Banner>}
        <p className="text-caption text-fg-muted">{t("next_order")}</p>
        <p className="text-caption text-fg-muted">{t("saved_as_made")}</p>
        {failure && (
          <ErrorState message={t("load_failed", { message: failure })} onRetry={() => void refetch()} />
        )}
      </Section>

      {boltStore && <AutomaticStock {...props} unmapped={unmapped} />}

      {inventoryOn && data.counts.length > 0 && (
        <div className="flex flex-wrap items-center gap-3">
          <Button variant="outline" busy={busy} onClick={() => void change(push)}>
            {t("push", { count: data.counts.length })}
          </Button>
          <span className="flex-1 text-caption text-fg-muted">{t("push_hint")}</span>
        </div>
      )}

      <Section title={`${t("mapped")} (${mappedSkus.size})`}>
        {mappedSkus.size === 0 ? (
          <p className="text-caption text-fg-muted">{t("nothing_mapped")}</p>
        ) : (
          <ul className="divide-y rounded-xl border bg-surface">
            {data.mappings
              .filter((mapping) => mapping.posVariantId)
              .map((mapping) => {
                const local = data.venueItems.get(mapping.posVariantId ?? "");
                return (
                  <li key={mapping.externalItemId} className="flex items-center gap-3 px-4 py-2.5">
                    <span className="flex min-w-0 flex-1 flex-col text-caption">
                      <span className="font-semibold text-body">
                        {platformName.get(mapping.externalItemId) ?? t("gone_platform")}{" "}
                        <span className="font-normal text-fg-muted">{mapping.externalItemId}</span>
                      </span>
                      <span>
                        → {local ? resolveText(local.name) : t("gone_catalog")}{" "}
                        <span className="text-fg-muted">{mapping.posVariantId}</span>
                      </span>
                    </span>
                    <Button
                      variant="ghost"
                      size="sm"
                      disabled={busy}
                      onClick={() =>
                        void change(() =>
                          call((client) => removeMapping(client, props.platform, mapping.externalItemId)),
                        )
                      }
                    >
                      {t("unmap")}
                    </Button>
                  </li>
                );
              })}
          </ul>
        )}
      </Section>

      <Section
        title={`${t("suggested")} (${suggested.length})`}
        description={t("suggested_hint")}
        actions={
          suggested.length > 0 && (
            <Button
              variant="outline"
              busy={busy}
              onClick={() =>
                void change(() => call((client) => applyReport(client, props.platform, data.report)))
              }
            >
              {t("apply", { count: suggested.length })}
            </Button>
          )
        }
      >
        {suggested.length === 0 ? (
          <p className="text-caption text-fg-muted">{t("no_suggestions")}</p>
        ) : (
          <ul className="divide-y rounded-xl border bg-surface text-caption">
            {suggested.map((match) => (
              <li key={match.sku} className="px-4 py-2">
                {match.platformName} → {match.posName} ·{" "}
                <span className="text-fg-muted">{t(match.matchedBy === "gtin" ? "by_gtin" : "by_sku")}</span>
              </li>
            ))}
          </ul>
        )}
      </Section>

      <Section title={`${t("platform_only")} (${platformOnly.length})`} description={t("unmapped_fine")}>
        <ul className="divide-y rounded-xl border bg-surface">
          {platformOnly.map((entry) => (
            <li key={entry.sku} className="flex flex-col gap-2 px-4 py-3">
              <span className="font-semibold">
                {entry.name} <span className="font-normal text-caption text-fg-muted">{entry.sku}</span>
              </span>
              <div className="flex flex-wrap gap-2">
                {entry.suggestions.map((suggestion) => (
                  <Chip
                    key={suggestion.sku}
                    selected={picked[entry.sku] === suggestion.sku}
                    onClick={() => setPicked({ ...picked, [entry.sku]: suggestion.sku })}
                  >
                    {t("suggestion", { name: suggestion.name, pct: Math.round(suggestion.similarity * 100) })}
                  </Chip>
                ))}
              </div>
              <MapPicker
                entries={data.posItems}
                disabled={busy}
                query={entry.suggestions.find((suggestion) => suggestion.sku === picked[entry.sku])?.name}
                onPick={(itemId) => {
                  if (entry.sku)
                    void change(() =>
                      call((client) => storeMapping(client, props.platform, entry.sku, itemId)),
                    );
                }}
              />
            </li>
          ))}
        </ul>
      </Section>

      {data.report.posOnly.length > 0 && (
        <Section
          title={`${t("catalog_only", { brand: brandShown })} (${data.report.posOnly.length})`}
          description={t("catalog_only_hint")}
        >
          <p className="text-caption">{data.report.posOnly.map((entry) => entry.name).join(" · ")}</p>
        </Section>
      )}

      {data.report.priceConflicts.length > 0 && (
        <Section title={`${t("price_differences")} (${data.report.priceConflicts.length})`}>
          <ul className="text-caption">
            {data.report.priceConflicts.map((conflict) => (
              <li key={conflict.sku}>
                {t("price_difference", {
                  sku: conflict.sku,
                  platform: money(conflict.platformPrice),
                  pos: money(conflict.expectedPrice),
                })}
              </li>
            ))}
          </ul>
        </Section>
      )}
    </div>
  );
}
