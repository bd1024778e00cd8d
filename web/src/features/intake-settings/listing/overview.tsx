import { useNow } from "@/domain/dates";
import { platformLabel } from "@/domain/external-order/platform-label";
import { languageName } from "@/domain/language-name";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { readListingSettings } from "@/services/order-bridge/listing-settings";
import { Banner, Card, Detail, Details, Section } from "@/ui";
import { foreignCurrency, todaysHours } from "../listing-line";
import { bridgeStatus, opennessSentence, useWhen, zoneLabel } from "../listing-rows";
import { useBrandChoices } from "../use-intake";
import { DefaultPrep } from "./default-prep";
import { isOutsideHours, StoreStatus } from "./store-status";
import { TimezoneLine } from "./timezone";
import type { ListingPart } from "./use-listing";

function yesNo(t: (key: string) => string, value: boolean | undefined) {
  return value === undefined ? "—" : value ? t("yes") : t("no");
}

/** Everything one listing is on its platform, and what this terminal can change of it there. */
export function Overview({ view, onHours }: ListingPart & { onHours(): void }) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const nowMs = useNow(60_000);
  const brands = useBrandChoices();
  const ours = useSetting(venue.currency);
  const { row, details } = view;
  const { listing } = row;
  const name = platformLabel(row.platform);
  const theirs = foreignCurrency(row, ours);
  const settings = useNative({
    key: ["intake", "listing-settings", row.key],
    read: () => view.call(readListingSettings),
  });
  const languages = settings.error
    ? "—"
    : settings.data?.languages?.length
      ? settings.data.languages.map((tag) => languageName(tag)).join(", ")
      : settings.data
        ? t("all_languages")
        : "…";
  const ids = Object.entries(details.externalIds);
  const idLabel = (key: string) =>
    row.platform === "glovo" && key === "chainId"
      ? t("chain_id")
      : row.platform === "glovo" && key === "vendorId"
        ? t("store_id")
        : key;
  const hours = todaysHours(row, nowMs);
  const prep = details.capabilities.prepTimeOnAccept;

  return (
    <div className="flex flex-col gap-5">
      <TimezoneLine row={row} />
      {theirs && (
        <Banner tone="warn" title={t("settles_title", { theirs, ours })}>
          {t("settles_hint", { theirs, ours })}
        </Banner>
      )}

      <Section title={t("identity")}>
        <Card>
          <Details>
            <Detail label={t("lands_under")}>
              {brands.find((brand) => brand.slug === view.brand)?.name ?? (view.brand || "—")}
            </Detail>
            <Detail label={t("bridge_venue")}>{row.bridgeVenueId}</Detail>
            <Detail label={t("listing_type")}>
              {listing.venueType ? t(`type_${listing.venueType}`) : "—"}
            </Detail>
            <Detail label={t("languages_sent")}>{languages}</Detail>
            <Detail label={t("settles_label")}>{listing.currency?.toUpperCase() || "—"}</Detail>
            <Detail label={t("environment")}>
              {listing.environment ? t(`env_${listing.environment}`) : "—"}
            </Detail>
            {ids.map(([key, value]) => (
              <Detail key={key} label={idLabel(key)}>
                {value}
              </Detail>
            ))}
          </Details>
          {ids.length === 0 && <p className="text-caption text-fg-muted">{t("no_ids")}</p>}
        </Card>
      </Section>

      <Section title={t("connection")}>
        <Card>
          {listing.connection ? (
            <ConnectionFacts view={view} />
          ) : (
            <p className="text-caption text-fg-muted">{t("registry_silent")}</p>
          )}
        </Card>
      </Section>

      <Section title={t("on_platform", { platform: name })}>
        <Card className="gap-4">
          <Details>
            <Detail label={t("bridge_status")}>{bridgeStatus(row)}</Detail>
            <Detail label={t("open_closed")}>{opennessSentence(row, when, zoneLabel)}</Detail>
            <Detail label={t("listed_online")}>{yesNo(t, listing.status?.isOnline)}</Detail>
            <Detail label={t("today")}>
              {hours === undefined ? "—" : hours ? hours : t("closed_today")}
            </Detail>
          </Details>
          {isOutsideHours(row, nowMs) && listing.supportsScheduledOrders && (
            <p className="text-caption text-fg-muted">{t("scheduled_may")}</p>
          )}
          <StoreStatus view={view} onHours={onHours} />
          {details.defaultPrepTime && <DefaultPrep view={view} />}
        </Card>
      </Section>

      <Section title={t("order_handling")}>
        <Card>
          <Details>
            <Detail label={t("accept_mode")}>
              {listing.acceptMode === "auto" ? t("auto_accept_mode") : t("manual_accept_mode")}
            </Detail>
            <Detail label={t("can_reject")}>{yesNo(t, details.capabilities.canReject)}</Detail>
            <Detail label={t("cancel_after_accept")}>
              {yesNo(t, details.capabilities.canCancelAfterAccept)}
            </Detail>
            <Detail label={t("accept_deadline")}>{yesNo(t, details.capabilities.hasAcceptTimeout)}</Detail>
            <Detail label={t("auto_accept_supported")}>
              {yesNo(t, details.capabilities.supportsAutoAccept)}
            </Detail>
            <Detail label={t("pre_orders")}>{yesNo(t, details.capabilities.supportsScheduledOrders)}</Detail>
            <Detail label={t("prep_on_accept")}>
              {prep ? t("prep_on_accept_max", { max: prep.maxMinutes ?? "—" }) : t("no")}
            </Detail>
          </Details>
        </Card>
      </Section>
    </div>
  );
}

/** Where the bridge's link to the platform stands. */
export function ConnectionFacts({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const connection = view.row.listing.connection;
  if (!connection) return <p className="text-caption text-fg-muted">{t("registry_silent")}</p>;
  const state = connection.state;
  return (
    <Details>
      <Detail label={t("standing")}>
        {["not_connected", "connecting", "error"].includes(state) ? t(`conn_${state}`) : t("badge_connected")}
      </Detail>
      <Detail label={t("connected_via")}>{view.details.connectedVia ?? "—"}</Detail>
      <Detail label={t("connected_at")}>{connection.connectedAt ? when(connection.connectedAt) : "—"}</Detail>
    </Details>
  );
}
