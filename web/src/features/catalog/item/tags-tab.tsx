import { useState } from "react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { unlessEmpty } from "@/domain/lists";
import { useModule } from "@/domain/modules";
import { useT } from "@/i18n";
import { intakeStore } from "@/services/intake/intake-store";
import { platformBadges } from "@/services/intake/platform-badges";
import { Banner, Field, Input, Section, Segmented } from "@/ui";
import { BADGE_TAGS, badgeOfTag, badgesOf, isFreeWord } from "./badges";
import type { TabProps } from "./item-form";
import { WordChips } from "./word-chips";

const SPICE_TEXTS = ["spice_none", "spice_level_1", "spice_level_2", "spice_level_3"];

function OtherTags({ form, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const [typed, setTyped] = useState<string>();
  const { tags = [] } = form.item;

  function apply() {
    if (typed === undefined) return;
    const words = typed.split(",").flatMap((word) => word.trim() || []);
    patch({ tags: unlessEmpty([...new Set([...tags.filter((tag) => !isFreeWord(tag)), ...words])]) });
    setTyped(undefined);
  }

  function type(text: string) {
    setTyped(text);
    // Enables Save, whose press is what may end the typing.
    patch({});
  }

  return (
    <Field label={t("tags_other")} hint={t("tags_other_hint")}>
      <Input value={typed ?? tags.filter(isFreeWord).join(", ")} onValueChange={type} onBlur={apply} />
    </Field>
  );
}

/** The platforms of the connected listings and the labels each shows, while delivery platforms are on. */
function usePlatformBadges() {
  const on = useModule("delivery");
  const platformVenues = intakeStore.use((state) => state.platformVenues);
  return on ? platformBadges(platformVenues) : [];
}

/** What the item sends each platform, or, without platforms, what it carries. */
function SentLines({ badges }: { badges: string[] }) {
  const t = useT("tessaron.catalog");
  const platforms = usePlatformBadges();
  const named = (labels: string[]) => labels.map((badge) => t(`label_${badge}`)).join(", ");
  if (platforms.length === 0) {
    return (
      <Banner tone="neutral">
        {badges.length > 0 ? t("badges_on_item", { labels: named(badges) }) : t("badges_sent_none")}
      </Banner>
    );
  }
  return (
    <Banner tone="neutral">
      <ul className="flex flex-col gap-1">
        {platforms.map(({ platform, labels }) => {
          const sent = badges.filter((badge) => labels.has(badge as never));
          const name = platformLabel(platform);
          return (
            <li key={platform}>
              {sent.length > 0
                ? t("badges_sent_to", { platform: name, labels: named(sent) })
                : t("badges_sent_to_none", { platform: name })}
            </li>
          );
        })}
      </ul>
    </Banner>
  );
}

export function TagsTab(props: TabProps) {
  const t = useT("tessaron.catalog");
  const { form, shows, patch } = props;
  const { tags, spiceLevel = 0, minimumAge: age } = form.item;
  const badges = badgesOf(form.item);
  const platforms = usePlatformBadges();
  const markOf = (word: string) => {
    const label = badgeOfTag(word);
    const names = platforms.flatMap(({ platform, labels }) =>
      labels.has(label as never) ? platformLabel(platform) : [],
    );
    return names.length > 0 ? names.join(" · ") : undefined;
  };
  const ageText = badges.includes("alcohol") ? "age_badge_alcohol" : "age_badge_other";

  return (
    <>
      <Section title={t("section_badges")} description={t("badges_hint")}>
        {shows("spice") && (
          <Segmented
            aria-label={t("field_spice")}
            className="self-start"
            options={SPICE_TEXTS.map((text, value) => ({ value, label: t(text) }))}
            value={Math.min(spiceLevel, 3)}
            onChange={(level) => patch({ spiceLevel: level || undefined })}
          />
        )}
        {shows("tags") && (
          <WordChips
            choices={BADGE_TAGS.map((word) => ({
              word,
              label: t(`label_${badgeOfTag(word)}`),
              note: markOf(word),
            }))}
            words={tags}
            onChange={(changed) => patch({ tags: changed })}
          />
        )}
        <SentLines badges={badges} />
      </Section>
      {shows("tags") && <OtherTags {...props} />}
      <Section title={t("section_age_badge")} description={age ? t(ageText, { age }) : t("age_badge_none")} />
    </>
  );
}
