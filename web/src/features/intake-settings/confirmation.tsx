import { Store, UtensilsCrossed } from "lucide-react";
import { type ReactNode, useState } from "react";
import type { VenueMapRow } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { showFailure } from "@/domain/failures";
import { saveSettings } from "@/domain/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { readListing } from "@/services/intake/listing-status";
import { Badge, Banner, Button, Checkbox, FormSection, toast } from "@/ui";
import { BrandPicker } from "./brand-picker";
import { ErrorBlock } from "./error-block";
import { type BrandChoice, canStart, defaultPicks, mapOfPicks, type Pick, SKIP, savedPicks } from "./picks";
import type { FoundVenue, Unlocked } from "./unlocked";
import { restartIntake, useBrandChoices } from "./use-intake";

interface ConfirmationProps {
  unlocked: Unlocked;
  /** "Venues at this site", for a key that unlocked none yet. */
  siteButton?: ReactNode;
  savedMap: VenueMapRow[];
  onDone(): void;
  onCancel(): void;
}

const nameOf = (venue: FoundVenue) =>
  venue.venueName?.trim() || venue.listings?.[0]?.venueName?.toString().trim() || undefined;

function startingPicks(unlocked: Unlocked, savedMap: VenueMapRow[], brands: BrandChoice[]) {
  const ids = unlocked.venues.map(({ venueId }) => venueId);
  if (unlocked.fromSite) return savedPicks(ids, savedMap);
  return defaultPicks(
    unlocked.venues.map((venue) => ({ venueId: venue.venueId, name: nameOf(venue) })),
    brands,
  );
}

function Listings({ venue }: { venue: FoundVenue }) {
  const t = useT("tessaron.intake_settings");
  if (venue.error) return <ErrorBlock message={t("could_not_ask", { message: venue.error })} />;
  return (
    <ul className="flex flex-col gap-1">
      {(venue.listings ?? []).map((listing) => {
        const facts = readListing(listing);
        const TypeIcon = facts.venueType === "store" ? Store : UtensilsCrossed;
        return (
          <li
            key={`${facts.platform}-${facts.venueName ?? ""}`}
            className="flex flex-wrap items-center gap-2 text-caption"
          >
            <Badge tone="neutral">{platformLabel(facts.platform)}</Badge>
            {facts.venueType && (
              <span className="flex items-center gap-1 text-fg-muted">
                <TypeIcon className="size-4" aria-hidden />
                {t(`type_${facts.venueType}`)}
              </span>
            )}
            <span>{facts.enabled ? t("arrives") : t("not_wired")}</span>
            <span className="text-fg-muted">
              {facts.acceptMode === "auto" ? t("auto_accept_mode") : t("manual_accept_mode")}
            </span>
          </li>
        );
      })}
    </ul>
  );
}

/** The bridge venues a key unlocked, each mapped to its brands or left to another terminal, before intake starts. */
export function Confirmation({ unlocked, siteButton, savedMap, onDone, onCancel }: ConfirmationProps) {
  const t = useT("tessaron.intake_settings");
  const common = useT();
  const brands = useBrandChoices();
  const [picks, setPicks] = useState<Record<string, Pick>>(() => startingPicks(unlocked, savedMap, brands));
  const [busy, setBusy] = useState(false);
  const ids = unlocked.venues.map(({ venueId }) => venueId);
  const [first] = unlocked.venues;

  const heading =
    unlocked.venues.length === 0
      ? t("unlocked_none")
      : unlocked.venues.length === 1 && first
        ? t("unlocked_single", { venue: nameOf(first) ?? first.venueId })
        : t("unlocked_several", { count: unlocked.venues.length });

  async function start() {
    setBusy(true);
    try {
      await saveSettings(
        [venueSettings.intakeEnabled.key, "true"],
        [venueSettings.intakeBridge.key, JSON.stringify({ baseUrl: unlocked.baseUrl })],
        [venueSettings.intakeVenueMap.key, JSON.stringify(mapOfPicks(ids, picks))],
      );
      restartIntake();
      toast.success(t("intake_on"));
      onDone();
    } catch (error) {
      showFailure(error);
    } finally {
      setBusy(false);
    }
  }

  return (
    <FormSection
      title={heading}
      description={unlocked.locationId ? `${t("site")} ${unlocked.locationId}` : undefined}
    >
      {unlocked.venues.length === 0 && (
        <div className="flex flex-col items-start gap-3">
          <p className="text-body text-fg-muted">{t("unlocked_none_hint")}</p>
          {siteButton}
        </div>
      )}
      {unlocked.venues.map((venue) => {
        const pick = picks[venue.venueId];
        const skipped = pick === SKIP;
        return (
          // A row of the section's list: a card of its own there would draw a second border.
          <section
            key={venue.venueId}
            className="flex flex-col gap-3"
            aria-label={nameOf(venue) ?? venue.venueId}
          >
            <div className="flex flex-wrap items-baseline justify-between gap-2">
              <p className="font-semibold text-body-lg">{nameOf(venue) ?? venue.venueId}</p>
              <span className="text-caption text-fg-subtle">{venue.venueId}</span>
            </div>
            <Listings venue={venue} />
            <Checkbox
              label={t("not_here")}
              checked={skipped}
              onChange={(on) => setPicks({ ...picks, [venue.venueId]: on ? SKIP : undefined })}
            />
            {!skipped && (
              <BrandPicker
                pick={pick}
                brands={brands}
                onChange={(next) => setPicks({ ...picks, [venue.venueId]: next })}
              />
            )}
          </section>
        );
      })}
      <div>
        <Banner tone="info">{t("cancel_note")}</Banner>
      </div>
      <div className="flex flex-wrap gap-2">
        <Button disabled={!canStart(ids, picks)} busy={busy} onClick={() => void start()}>
          {t("start_receiving")}
        </Button>
        <Button variant="outline" onClick={onCancel}>
          {common("common.cancel")}
        </Button>
      </div>
    </FormSection>
  );
}
