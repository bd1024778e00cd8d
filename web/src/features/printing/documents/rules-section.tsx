import { Trash2 } from "lucide-react";
import { readVenueMap } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { PLATFORM_IDS } from "@/domain/external-order/platforms";
import { asFields, asText, type Fields } from "@/domain/json-readers";
import { removeAt, replaceAt } from "@/domain/lists";
import { useSetting, useStoredText } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { intakeStore } from "@/services/intake/intake-store";
import { listingLabels } from "@/services/intake/listings";
import { AddButton, Button, FormSection, optionsOf, Select } from "@/ui";
import { withField } from "../documents-page-settings";
import type { TabProps } from "./rows";

// The venue's own ordering is offered by its own name, after the platforms.
const PLATFORMS = PLATFORM_IDS.filter((platform) => platform !== "direct");
const CHANNELS = ["dine_in", "takeaway", "delivery", "bar", "other"];
const ANY = "";

export function RulesSection({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const channels = useT("tessaron.channel");
  const { viewOnly } = usePageAccess();
  const brands = useSetting(venue.brands);
  const platformVenues = intakeStore.use((state) => state.platformVenues);
  const venueMap = readVenueMap(useStoredText(venueSettings.intakeVenueMap));
  // A rule matches a listing by its bridge venue, so the listings of one venue are one choice.
  // Its listings by name, each name with its platforms: "Harbour · Wolt, Bolt Food".
  const listings = new Map<string, Map<string, string[]>>();
  for (const { bridgeVenueId, platform, label } of listingLabels({ platformVenues }, venueMap)) {
    const names = listings.get(bridgeVenueId) ?? new Map<string, string[]>();
    names.set(label, [...(names.get(label) ?? []), platformLabel(platform)]);
    listings.set(bridgeVenueId, names);
  }
  const setRule = (index: number, rule: Fields) => patch({ rules: replaceAt(draft.rules, index, rule) });
  const setMatch = (index: number, rule: Fields, key: string, value: string) =>
    setRule(index, {
      ...rule,
      match: withField(asFields(rule.match), key, value === ANY ? undefined : value),
    });
  const profiles = draft.profiles.map((profile) => ({
    value: String(profile.id),
    label: asText(profile.name)?.trim() || String(profile.id),
  }));

  // What a rule may match, each with the choice that matches anything.
  const matchers = [
    {
      key: "platformVenueId",
      label: t("listing"),
      options: [
        { value: ANY, label: t("any_listing") },
        ...[...listings].map(([value, names]) => ({
          value,
          label: [...names].map(([name, platforms]) => `${name} · ${platforms.join(", ")}`).join(" / "),
        })),
      ],
    },
    {
      key: "platform",
      label: t("platform"),
      options: [
        { value: ANY, label: t("any_platform") },
        ...PLATFORMS.map((value) => ({ value, label: platformLabel(value) })),
        { value: "direct", label: t("platform_direct") },
      ],
    },
    {
      key: "brand",
      label: t("brand"),
      options: [
        { value: ANY, label: t("any_brand") },
        ...brands.map((brand) => ({ value: brand.slug, label: brand.name || brand.slug })),
      ],
    },
    {
      key: "channel",
      label: t("channel"),
      options: [{ value: ANY, label: t("any_channel") }, ...optionsOf(CHANNELS, channels)],
    },
  ];

  return (
    <FormSection title={t("rules_title")} description={t("rules_hint")}>
      {draft.rules.map((rule, index) => {
        const match = asFields(rule.match);
        return (
          <div
            // biome-ignore lint/suspicious/noArrayIndexKey: a rule is its place in the list
            key={index}
            className="flex flex-wrap items-center gap-2 px-4 py-3"
          >
            {matchers.map(({ key, label, options }) => {
              const value = asText(match[key]) ?? ANY;
              // A listing or brand that is not known here now still shows what the rule holds.
              const known = options.some((option) => option.value === value);
              return (
                <Select
                  key={key}
                  aria-label={label}
                  className={key === "platformVenueId" ? "w-64 max-w-full" : "w-40"}
                  disabled={viewOnly}
                  value={value}
                  options={known ? options : [...options, { value, label: value }]}
                  onChange={(chosen) => setMatch(index, rule, key, chosen)}
                />
              );
            })}
            <span aria-hidden className="text-fg-muted">
              →
            </span>
            <Select
              aria-label={t("template")}
              className="w-40"
              disabled={viewOnly}
              value={asText(rule.profileId)}
              options={profiles}
              onChange={(profileId) => setRule(index, { ...rule, profileId })}
            />
            <Button
              variant="ghost"
              size="sm"
              icon={Trash2}
              disabled={viewOnly}
              onClick={() => patch({ rules: removeAt(draft.rules, index) })}
            >
              {t("remove_rule")}
            </Button>
          </div>
        );
      })}
      <div className="px-4 py-3">
        <AddButton
          size="sm"
          disabled={viewOnly || !profiles.length}
          onClick={() => patch({ rules: [...draft.rules, { match: {}, profileId: profiles[0]?.value }] })}
        >
          {t("add_rule")}
        </AddButton>
      </div>
    </FormSection>
  );
}
