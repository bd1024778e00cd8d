import { useCallback, useEffect, useState } from "react";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { useCan, useSignedInStaff } from "@/domain/session";
import { change } from "@/domain/settings";
import { useT } from "@/i18n";
import { answerError } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { usageSharing } from "@/services/usage/report";
import { dropQueuedReports } from "@/services/usage/run";
import { FormRow, FormSection, SwitchRow, TONE_TEXT, toast } from "@/ui";
import { useLastUsageRun } from "./last-run";

/** The switch as stored: `undefined` until it has been read. */
function useUsageSwitch() {
  const t = useT("tessaron.usage");
  const [on, setOn] = useState<boolean>();
  const [saving, setSaving] = useState(false);
  const actor = useSignedInStaff()?.id ?? "";

  const read = useCallback(async () => {
    const answer = await commands.getVenueConfig(usageSharing.key);
    setOn(answer.status === "ok" ? usageSharing.parse(answer.data ?? undefined) : undefined);
  }, []);
  useEffect(() => void read(), [read]);

  const turn = async (wanted: boolean) => {
    setSaving(true);
    try {
      const saved = await commands.setVenueConfigAs({
        actorStaffId: actor,
        entries: [change(usageSharing, wanted)],
      });
      if (saved.status !== "ok")
        toast.error(t("not_saved"), { description: failureText(answerError(saved.error)) });
      else if (!wanted) await dropQueuedReports();
    } finally {
      await read();
      setSaving(false);
    }
  };
  return { on, saving, turn };
}

/** On a master: whether the venue shares its anonymous usage figures, and the last report whole. */
export function UsageCard() {
  const t = useT("tessaron.usage");
  const dates = useDates();
  const canWrite = useCan("venue.write");
  const { on, saving, turn } = useUsageSwitch();
  const last = useLastUsageRun();

  return (
    <FormSection title={t("title")}>
      <SwitchRow
        label={t("share")}
        hint={t("share_hint")}
        checked={on ?? false}
        disabled={on === undefined || saving || !canWrite}
        onChange={turn}
      />
      <FormRow
        label={t("last_report")}
        hint={
          last
            ? t(last.outcome === "sent" ? "sent_at" : "failed_at", { time: dates.dateTime(last.at) })
            : last === null
              ? t("none_yet")
              : undefined
        }
      >
        {last && (
          <span className={last.outcome === "sent" ? TONE_TEXT.ok : TONE_TEXT.warn}>
            {t(last.outcome === "sent" ? "sent" : "failed")}
          </span>
        )}
      </FormRow>
      {last && (
        <figure aria-label={t("payload")} className="px-4 py-3">
          <pre
            dir="ltr"
            className="max-h-80 select-text overflow-auto whitespace-pre-wrap break-all text-caption text-fg-muted"
          >
            {JSON.stringify(last.payload, null, 2)}
          </pre>
        </figure>
      )}
    </FormSection>
  );
}
