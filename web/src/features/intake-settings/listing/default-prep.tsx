import { useState } from "react";
import { slashKey } from "@/domain/external-order/intake-config";
import { asFields, asInteger, asText } from "@/domain/json-readers";
import { useT } from "@/i18n";
import { reload, useNative } from "@/native/query";
import { getItem, setItem } from "@/native/store";
import { Button, DigitsInput, Field } from "@/ui";
import { useWhen } from "../listing-rows";
import { OutcomeBanner, useOutcome } from "./outcome";
import type { ListingPart } from "./use-listing";

/** The device entry of the default prep times this terminal sent: slash key → `minutes`, `at`. */
const DEFAULT_PREP_ENTRY = "intake_default_prep";

export interface SentPrep {
  minutes: number;
  at: string;
}

function readSentPrep(stored: unknown, key: string): SentPrep | null {
  const entry = asFields(asFields(stored)[key]);
  const minutes = asInteger(entry.minutes, 1, 180);
  const at = asText(entry.at);
  return minutes !== undefined && at ? { minutes, at } : null;
}

/** A whole number of minutes from 1 to 180, as typed; none otherwise. */
export function prepMinutesOf(text: string): number | undefined {
  if (!/^\d+$/.test(text)) return undefined;
  const minutes = Number(text);
  return minutes >= 1 && minutes <= 180 ? minutes : undefined;
}

/** The minutes the platform assumes when an order is accepted without a time. */
export function DefaultPrep({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const key = slashKey(view.row.bridgeVenueId, view.row.platform);
  const sent = useNative({
    key: ["intake", "default-prep", key],
    read: async () => readSentPrep(await getItem(DEFAULT_PREP_ENTRY), key),
  }).data;
  const [typed, setTyped] = useState("");
  const { outcome, busy, attempt } = useOutcome();
  const minutes = prepMinutesOf(typed);

  async function save() {
    if (minutes === undefined) return;
    await attempt(async () => {
      await view.call((client, platform) => client.setPace(platform, { defaultPrepMinutes: minutes }));
      const stored = asFields(await getItem(DEFAULT_PREP_ENTRY));
      await setItem(DEFAULT_PREP_ENTRY, { ...stored, [key]: { minutes, at: new Date().toISOString() } });
      await reload(["intake", "default-prep", key]);
      setTyped("");
    });
  }

  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap items-end gap-2">
        <Field label={t("default_prep")} className="w-40">
          <DigitsInput
            value={typed}
            placeholder={sent ? String(sent.minutes) : undefined}
            suffix={<span className="text-fg-muted">{t("minutes")}</span>}
            onValueChange={setTyped}
          />
        </Field>
        <Button
          variant="outline"
          disabled={minutes === undefined || minutes === sent?.minutes}
          busy={busy}
          onClick={() => void save()}
        >
          {t("save")}
        </Button>
      </div>
      <p className="text-caption text-fg-muted">
        {sent ? t("prep_sent", { minutes: sent.minutes, time: when(sent.at) }) : t("prep_hint")}
      </p>
      <OutcomeBanner outcome={outcome} done={t("saved")} failedTitle={t("could_not_save")} />
    </div>
  );
}
