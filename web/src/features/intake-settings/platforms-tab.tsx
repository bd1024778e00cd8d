import { Pencil, RefreshCw } from "lucide-react";
import { useState } from "react";
import { useSearchParams } from "react-router";
import { catalogFromCache } from "@/domain/catalog/own";
import { useNow } from "@/domain/dates";
import type { VenueMapRow } from "@/domain/external-order/intake-config";
import { slashKey } from "@/domain/external-order/intake-config";
import { lastPublished } from "@/domain/external-order/menu-drift";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useListingDrift } from "@/domain/external-order/use-listing-drift";
import { failureText } from "@/domain/failures";
import { useSetting } from "@/domain/settings";
import type { Draft } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { Badge, Banner, Button, FormSection, IconButton, Modal, toast } from "@/ui";
import { BrandPicker } from "./brand-picker";
import { ConnectPlatformButton } from "./connect-platform";
import { VenuesAtSiteButton } from "./connection-view";
import type { IntakeDraft } from "./draft";
import { ErrorBlock } from "./error-block";
import { ListingBadges, TYPE_ICON } from "./listing-badges";
import { foreignCurrency, opensPastVenueHours, todaysHours } from "./listing-line";
import { bridgeStatus, opennessSentence, useListingRows, useWhen, zoneLabel } from "./listing-rows";
import type { BrandPick } from "./picks";
import { clearProductCounts, useProductCount } from "./product-counts";
import type { Unlocked } from "./unlocked";
import { type IntakeFacts, useBrandChoices, useIntakeState } from "./use-intake";

/** When each listing's menu was last published, by slash key, and whether the menu has changed since. */
function usePublished(): Record<string, Published> {
  const document = useNative({
    key: ["intake", "catalog-document"],
    read: catalogFromCache,
    reloadOn: ["catalog."],
  }).data;
  const drifts = useListingDrift(document);
  const records = useSetting(lastPublished);
  return Object.fromEntries(
    Object.entries(records).map(([key, { at }]) => [
      key,
      { at, drifted: drifts.some((drift) => slashKey(drift.bridgeVenueId, drift.platform) === key) },
    ]),
  );
}

/** The oldest of the read times. */
export function oldestRead(asOf: Record<string, string>, venueIds: readonly string[]): string | undefined {
  return venueIds
    .map((id) => asOf[id])
    .filter((time): time is string => time !== undefined)
    .sort()[0];
}

interface Published {
  at: string;
  drifted: boolean;
}

function ListingLine({ row, published, onOpen }: { row: ListingRow; published?: Published; onOpen(): void }) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const nowMs = useNow(60_000);
  const venueHours = useSetting(venue.openingHours);
  const currency = useSetting(venue.currency);
  const { listing } = row;
  const theirs = foreignCurrency(row, currency);
  const hours = todaysHours(row, nowMs);
  const products = useProductCount(row.key, row.bridgeVenueId, row.platform);

  return (
    <button
      type="button"
      onClick={onOpen}
      className="flex w-full flex-col gap-1 rounded-lg border px-3 py-2 text-start hover:bg-fg/5"
    >
      <span className="flex flex-wrap items-center gap-2">
        <Badge tone="primary">{platformLabel(row.platform)}</Badge>
        <span className="font-semibold">{row.name}</span>
        <ListingBadges row={row} />
        {opensPastVenueHours(row, venueHours) && <Badge tone="warn">{t("open_past_hours")}</Badge>}
        {theirs && <Badge tone="warn">{t("settles_in", { theirs })}</Badge>}
      </span>
      <span className="text-caption text-fg-muted">
        {[
          bridgeStatus(row),
          listing.acceptMode === "auto" ? t("auto_accept_mode") : t("manual_accept_mode"),
          hours === undefined ? undefined : hours ? t("today_hours", { hours }) : t("closed_today"),
          opennessSentence(row, when, zoneLabel),
        ]
          .filter(Boolean)
          .join(" · ")}
      </span>
      {(products || published) && (
        <span className="text-caption text-fg-muted">
          {products &&
            (products.listed === undefined
              ? t("mappings_only", { mapped: products.mapped })
              : t(products.cut ? "counts_cut" : "counts", {
                  listed: products.listed,
                  mapped: products.mapped,
                }))}
          {published && (
            <>
              {products && " · "}
              {t("menu_published", { time: when(published.at) })}
              {published.drifted && (
                <span className="font-semibold text-status-warn-fg"> · {t("menu_changed")}</span>
              )}
            </>
          )}
        </span>
      )}
    </button>
  );
}

function StorefrontDialog({
  row,
  name,
  onApply,
  onStop,
  onClose,
}: {
  row: VenueMapRow | undefined;
  name: string;
  onApply(pick: BrandPick): void;
  onStop(): void;
  onClose(): void;
}) {
  const t = useT("tessaron.intake_settings");
  const brands = useBrandChoices();
  const start = row ? { brands: row.brands, fallbackBrand: row.fallbackBrand } : undefined;
  const [pick, setPick] = useState<BrandPick | undefined>(start);
  const [stopping, setStopping] = useState(false);
  const changed = JSON.stringify(pick) !== JSON.stringify(start);
  return (
    <Modal
      title={name}
      description={t("storefront_lead")}
      onClose={onClose}
      footer={
        <Button
          disabled={!changed || !pick || pick.brands.length === 0}
          onClick={() => pick && onApply(pick)}
        >
          {t("apply")}
        </Button>
      }
    >
      <div className="flex flex-col gap-4">
        <BrandPicker pick={pick} brands={brands} onChange={setPick} />
        {row && (
          <div className="flex flex-col gap-2 border-t pt-3">
            <p className="text-caption text-fg-muted">{t("stop_note")}</p>
            {stopping ? (
              <Button variant="destructive" className="self-start" onClick={onStop}>
                {t("stop_confirm")}
              </Button>
            ) : (
              <Button variant="outline" className="self-start" onClick={() => setStopping(true)}>
                {t("stop_here")}
              </Button>
            )}
          </div>
        )}
      </div>
    </Modal>
  );
}

function Storefront({
  row,
  listingRows,
  published,
  draft,
  setDraft,
}: {
  row: VenueMapRow;
  listingRows: ListingRow[];
  published: Record<string, Published>;
  draft: IntakeDraft;
  setDraft: Draft<IntakeDraft>["setDraft"];
}) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const [, setQuery] = useSearchParams();
  const [editing, setEditing] = useState(false);
  const brands = useBrandChoices();
  const state = useIntakeState();
  const venueId = row.bridgeVenueId;
  const cached = state.platformVenues[venueId];
  const [first] = cached ?? [];
  const name = (typeof first?.venueName === "string" && first.venueName.trim()) || venueId;
  const nameOf = (slug: string) => brands.find((brand) => brand.slug === slug)?.name ?? slug;
  const error = state.platformVenueErrors[venueId];
  const asOf = state.platformVenuesAsOf[venueId];
  const moved = state.streams[venueId] === "out_of_scope";
  const TypeIcon =
    first && (first.venueType === "store" || first.venueType === "restaurant")
      ? TYPE_ICON[first.venueType]
      : undefined;

  const stop = () => {
    setDraft({ ...draft, venueMap: draft.venueMap.filter((each) => each.bridgeVenueId !== venueId) });
    setEditing(false);
  };

  return (
    // A row of the tab's list: a card of its own there would draw a second border.
    <section className="flex flex-col gap-3" aria-label={name}>
      <div className="grid grid-cols-[minmax(0,1fr)_minmax(0,1fr)] gap-3 narrow:grid-cols-1">
        <div className="flex min-w-0 flex-col">
          <span className="flex items-center gap-2 font-semibold">
            {TypeIcon && <TypeIcon className="size-4 shrink-0 text-fg-muted" aria-hidden />}
            <span className="truncate">{name}</span>
          </span>
          {/* Before the service lists the storefront anywhere its id stands for its name: once is enough. */}
          {name !== venueId && <span className="text-caption text-fg-subtle">{venueId}</span>}
        </div>
        <div className="flex items-start justify-between gap-2">
          <div className="flex min-w-0 flex-col">
            <span>{row.brands.map(nameOf).join(", ")}</span>
            {row.brands.length > 1 && (
              <span className="text-caption text-fg-muted">
                {t("unmatched_brand", { brand: nameOf(row.fallbackBrand) })}
              </span>
            )}
          </div>
          <IconButton
            variant="ghost"
            icon={Pencil}
            label={t("edit_storefront")}
            onClick={() => setEditing(true)}
          />
        </div>
      </div>
      <div className="flex flex-col gap-2">
        {moved ? (
          <Banner
            tone="danger"
            action={
              <Button variant="outline" onClick={stop}>
                {t("stop_here")}
              </Button>
            }
          >
            <p>{t("moved")}</p>
            <p className="text-caption">{t("moved_note")}</p>
          </Banner>
        ) : (
          <>
            {error && <ErrorBlock message={t("could_not_ask", { message: error })} />}
            {error && cached && asOf && (
              <p className="text-caption text-fg-muted">{t("last_reported", { time: when(asOf) })}</p>
            )}
            {listingRows.length > 0 && <p className="eyebrow text-fg-subtle">{t("listed_on")}</p>}
            {listingRows.map((listingRow) => (
              <ListingLine
                key={listingRow.key}
                row={listingRow}
                published={published[slashKey(listingRow.bridgeVenueId, listingRow.platform)]}
                onOpen={() => setQuery({ listing: listingRow.key })}
              />
            ))}
            {cached && listingRows.length === 0 && (
              <p className="text-caption text-fg-muted">{t("no_listings")}</p>
            )}
          </>
        )}
      </div>
      {editing && (
        <StorefrontDialog
          row={row}
          name={name}
          onClose={() => setEditing(false)}
          onStop={stop}
          onApply={(pick) => {
            setDraft({
              ...draft,
              venueMap: draft.venueMap.map((each) =>
                each.bridgeVenueId === venueId ? { bridgeVenueId: venueId, ...pick } : each,
              ),
            });
            setEditing(false);
          }}
        />
      )}
    </section>
  );
}

/** The storefronts of the draft's map, each with its brands and its listings on the platforms. */
export function PlatformsTab({
  facts,
  draft,
  setDraft,
  onFound,
}: {
  facts: IntakeFacts;
  draft: IntakeDraft;
  setDraft: Draft<IntakeDraft>["setDraft"];
  onFound(unlocked: Unlocked): void;
}) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const rows = useListingRows(draft.venueMap);
  const published = usePublished();
  const asOf = useIntakeState((state) => state.platformVenuesAsOf);
  const [refreshing, setRefreshing] = useState(false);
  const [elsewhere, setElsewhere] = useState<string>();
  const oldest = oldestRead(
    asOf,
    draft.venueMap.map((row) => row.bridgeVenueId),
  );

  async function refresh() {
    setRefreshing(true);
    clearProductCounts();
    try {
      const others = await listings.venuesNotOnTerminal();
      const names = others.map((each) => each.venueName?.trim() || each.venueId);
      const [only] = names;
      setElsewhere(
        names.length === 0
          ? undefined
          : names.length === 1 && only
            ? t("not_here_single", { names: only })
            : t("not_here_several", { count: names.length, names: names.join(", ") }),
      );
    } catch {
      setElsewhere(t("not_here_failed"));
    }
    try {
      await listings.refresh();
    } catch (error) {
      toast.error(failureText(error));
    } finally {
      setRefreshing(false);
    }
  }

  return (
    <FormSection
      title={t("tab_platforms")}
      description={oldest ? t("listings_updated", { time: when(oldest) }) : undefined}
      actions={
        <div className="flex flex-wrap gap-2">
          <Button variant="outline" icon={RefreshCw} busy={refreshing} onClick={() => void refresh()}>
            {refreshing ? t("refreshing") : t("refresh")}
          </Button>
          {facts.enrolled && facts.stored.baseUrl !== "" && (
            <VenuesAtSiteButton facts={facts} onFound={onFound} />
          )}
          <ConnectPlatformButton draft={draft} />
        </div>
      }
    >
      {elsewhere && (
        <div>
          <Banner tone="info">{elsewhere}</Banner>
        </div>
      )}
      <div className="grid grid-cols-2 gap-3 px-3 font-semibold text-caption text-fg-muted narrow:hidden">
        <span>{t("storefront")}</span>
        <span>{t("brands")}</span>
      </div>
      {draft.venueMap.map((row) => (
        <Storefront
          key={row.bridgeVenueId}
          row={row}
          listingRows={rows.filter((each) => each.bridgeVenueId === row.bridgeVenueId)}
          published={published}
          draft={draft}
          setDraft={setDraft}
        />
      ))}
    </FormSection>
  );
}
