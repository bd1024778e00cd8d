import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { reload, useNative } from "@/native/query";
import { patchListingSettings, readListingSettings } from "@/services/order-bridge/listing-settings";
import { Banner, RadioCards } from "@/ui";
import type { ReadySoonMode } from "../listing-record";
import { OutcomeBanner, useOutcome } from "./outcome";
import type { ListingPart } from "./use-listing";

const MODES: ReadySoonMode[] = ["manual", "with_ready", "estimated"];

/** How this listing tells the platform that an order is about a minute from ready. */
export function ReadySoon({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const key = ["intake", "listing-settings", view.row.key];
  const settings = useNative({ key, read: () => view.call(readListingSettings) });
  const { outcome, attempt } = useOutcome();
  const current = settings.data ? (settings.data.readySoon ?? "manual") : undefined;

  const choose = (mode: ReadySoonMode) =>
    attempt(async () => {
      await view.call((client, platform) =>
        patchListingSettings(client, platform, { readySoon: mode === "manual" ? null : mode }),
      );
      await reload(key);
    });

  return (
    <div className="flex flex-col gap-2">
      <p className="font-semibold">{t("ready_soon")}</p>
      <p className="text-caption text-fg-muted">{t("ready_soon_lead")}</p>
      <RadioCards
        aria-label={t("ready_soon")}
        disabled={current === undefined}
        value={current ?? null}
        onChange={(mode) => void choose(mode)}
        options={MODES.map((mode) => ({
          value: mode,
          label: t(`ready_${mode}`),
          hint: t(`ready_${mode}_hint`),
        }))}
      />
      {settings.error && <Banner tone="danger">{failureText(settings.error)}</Banner>}
      <OutcomeBanner outcome={outcome} done={t("saved")} />
    </div>
  );
}
