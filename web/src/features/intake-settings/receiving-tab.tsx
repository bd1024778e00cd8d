import { Play } from "lucide-react";
import { fieldOf, toggleOf } from "@/domain/binding";
import { CHIMES, sound } from "@/domain/chimes";
import { listingKey } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import type { Draft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Button, FormSection, Input, Select, Switch, Table, TableCell, TableHead, TableRow } from "@/ui";
import { CHIME_SLOTS, type IntakeDraft } from "./draft";
import { useIntakeState } from "./use-intake";

const digitsOnly = (text: string) => text.replace(/[^\d]/g, "");

function MinutesBox({
  value,
  onChange,
  label,
  placeholder,
}: {
  value: string;
  onChange(value: string): void;
  label: string;
  placeholder?: string;
}) {
  return (
    <Input
      className="w-20 text-end tabular-nums"
      inputMode="numeric"
      aria-label={label}
      value={value}
      placeholder={placeholder}
      onValueChange={(typed) => onChange(digitsOnly(typed))}
    />
  );
}

type ListingChoice = "venue" | "yes" | "no";

/** How orders are accepted, how long they may wait, when a pickup counts as not collected, and how alerts sound. */
export function ReceivingTab({ draft, patch }: Pick<Draft<IntakeDraft>, "draft" | "patch">) {
  const t = useT("tessaron.intake_settings");
  const platformVenues = useIntakeState((state) => state.platformVenues);
  const listings = draft.venueMap.flatMap(({ bridgeVenueId }) =>
    (platformVenues[bridgeVenueId] ?? []).map((listing) => ({
      key: listingKey(bridgeVenueId, listing.platform),
      name: `${platformLabel(listing.platform)} · ${String(listing.venueName ?? "").trim() || bridgeVenueId}`,
      platform: listing.platform,
    })),
  );
  const platforms = [
    ...new Set([...listings.map(({ platform }) => platform), ...Object.keys(draft.acceptWindowByPlatform)]),
  ].sort();

  const choiceOf = (key: string): ListingChoice => {
    const entry = draft.listingAutoAccept[key];
    return entry === undefined ? "venue" : entry.enabled ? "yes" : "no";
  };
  const choose = (key: string, choice: ListingChoice) => {
    const { [key]: current, ...others } = draft.listingAutoAccept;
    patch({
      listingAutoAccept:
        choice === "venue"
          ? others
          : { ...others, [key]: { enabled: choice === "yes", prepMinutes: current?.prepMinutes ?? "" } },
    });
  };

  const choiceBox = (key: string, name: string) => (
    <Select
      aria-label={`${t("accepts_itself")}: ${name}`}
      value={choiceOf(key)}
      onChange={(next) => choose(key, next)}
      options={[
        { value: "venue", label: draft.autoAccept ? t("as_venue_yes") : t("as_venue_no") },
        { value: "yes", label: t("yes") },
        { value: "no", label: t("no_person") },
      ]}
    />
  );
  const prepBox = (key: string, name: string) =>
    choiceOf(key) === "yes" && (
      <MinutesBox
        label={`${t("prep_time")}: ${name}`}
        placeholder={draft.prepMinutes}
        value={draft.listingAutoAccept[key]?.prepMinutes ?? ""}
        onChange={(prepMinutes) =>
          patch({
            listingAutoAccept: { ...draft.listingAutoAccept, [key]: { enabled: true, prepMinutes } },
          })
        }
      />
    );

  return (
    <>
      <FormSection title={t("receiving_title")}>
        <div className="flex flex-wrap items-center gap-2">
          <Switch aria-label={t("auto_accept_with")} {...toggleOf(draft, patch, "autoAccept")} />
          <span>{t("auto_accept_with")}</span>
          <MinutesBox label={t("prep_time")} {...fieldOf(draft, patch, "prepMinutes")} />
          <span>{t("min_prep")}</span>
        </div>
        {listings.length > 0 && (
          <>
            <Table className="narrow:hidden">
              <thead>
                <TableRow>
                  <TableHead>{t("listing")}</TableHead>
                  <TableHead>{t("accepts_itself")}</TableHead>
                  <TableHead>{t("prep_time")}</TableHead>
                </TableRow>
              </thead>
              <tbody>
                {listings.map(({ key, name }) => (
                  <TableRow key={key}>
                    <TableCell className="font-semibold">{name}</TableCell>
                    <TableCell>{choiceBox(key, name)}</TableCell>
                    <TableCell>{prepBox(key, name)}</TableCell>
                  </TableRow>
                ))}
              </tbody>
            </Table>
            {/* A phone has no room for three columns: each listing stacks its choices under its name. */}
            <div className="hidden flex-col gap-3 narrow:flex">
              {listings.map(({ key, name }) => (
                <div key={key} className="flex flex-col gap-2">
                  <span className="font-semibold">{name}</span>
                  <div className="flex flex-wrap items-center gap-2">
                    {choiceBox(key, name)}
                    {prepBox(key, name)}
                    {choiceOf(key) === "yes" && <span>{t("min_prep")}</span>}
                  </div>
                </div>
              ))}
            </div>
          </>
        )}
      </FormSection>

      <FormSection title={t("window_title")}>
        <div className="flex flex-wrap items-center gap-2">
          <span>{t("window_count")}</span>
          <MinutesBox label={t("window_title")} {...fieldOf(draft, patch, "acceptWindowMinutes")} />
          <span>{t("window_unit")}</span>
        </div>
        {platforms.map((platform) => {
          const typed = draft.acceptWindowByPlatform[platform] ?? "";
          return (
            <div key={platform} className="flex flex-wrap items-center gap-2">
              <span className="w-32 font-semibold">{platformLabel(platform)}</span>
              <MinutesBox
                label={`${t("window_title")}: ${platformLabel(platform)}`}
                placeholder={draft.acceptWindowMinutes}
                value={typed}
                onChange={(minutes) => {
                  const { [platform]: _, ...others } = draft.acceptWindowByPlatform;
                  patch({
                    acceptWindowByPlatform: minutes === "" ? others : { ...others, [platform]: minutes },
                  });
                }}
              />
              <span className="text-fg-muted">{typed === "" ? t("window_venue") : t("window_min")}</span>
            </div>
          );
        })}
      </FormSection>

      <FormSection title={t("handover_title")}>
        <div className="flex flex-wrap items-center gap-2">
          <span>{t("not_collected_offer")}</span>
          <MinutesBox label={t("handover_title")} {...fieldOf(draft, patch, "notCollectedMinutes")} />
          <span>{t("not_collected_unit")}</span>
        </div>
      </FormSection>

      <FormSection title={t("chimes_title")}>
        {CHIME_SLOTS.map((slot) => (
          <div key={slot} className="flex flex-wrap items-center gap-2">
            <span className="w-44 font-semibold">{t(`chime.${slot}`)}</span>
            <Select
              className="w-40"
              aria-label={t(`chime.${slot}`)}
              value={draft.chimes[slot]}
              options={CHIMES.map((chime) => ({ value: chime, label: t(`sound.${chime}`) }))}
              onChange={(chime) => patch({ chimes: { ...draft.chimes, [slot]: chime } })}
            />
            <Button
              variant="ghost"
              icon={Play}
              disabled={draft.chimes[slot] === "off"}
              aria-label={`${t("test")}: ${t(`chime.${slot}`)}`}
              onClick={() => sound(draft.chimes[slot])}
            >
              {t("test")}
            </Button>
          </div>
        ))}
        <p className="text-caption text-fg-muted">{t("store_chime_note")}</p>
      </FormSection>
    </>
  );
}
