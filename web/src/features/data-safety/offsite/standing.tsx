import { CloudUpload } from "lucide-react";
import { useDates } from "@/domain/dates";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type OffsiteStatus } from "@/native/bindings.gen";
import { Banner, Button, Card, IconBadge, toast } from "@/ui";
import { reloadOffsite, storedPassphrase } from "./offsite";

/** When the books last left this machine, and what keeps them from doing so now. */
export function Standing({ status, lacksPassphrase }: { status: OffsiteStatus; lacksPassphrase: boolean }) {
  const t = useT("tessaron.backup");
  const dates = useDates();
  const { busy, attempt } = useAttempt();
  const { destination, lastOk, lastArchive, lastError, queued } = status;
  const canRun = destination !== null && !lacksPassphrase;
  const isWell = canRun && lastOk !== null && lastError === null && queued === 0;

  async function runNow() {
    const { error, photosMissing } = await unwrap(commands.offsiteBackupNow(await storedPassphrase()));
    await reloadOffsite();
    if (error) toast.warning(t("run_queued"));
    else if (photosMissing > 0) toast.warning(t("photos_missing", { count: photosMissing }));
    else toast.success(t("run_done"));
  }

  return (
    <div className="flex flex-col gap-2">
      <Card className="flex-row items-center gap-4 narrow:flex-col narrow:items-stretch">
        <IconBadge icon={CloudUpload} tone={isWell ? "ok" : "warn"} />
        <div className="min-w-0 flex-1">
          <p className="font-bold text-body-lg">
            {lastOk ? t("last_ok", { time: dates.dateTime(lastOk) }) : t("never")}
          </p>
          <p className="text-caption text-fg-muted wrap-anywhere">
            {destination ? (lastArchive ?? t("schedule")) : t("choose_a_folder")}
          </p>
        </div>
        <Button busy={busy} disabled={!canRun} onClick={() => attempt(runNow)}>
          {t("run_now")}
        </Button>
      </Card>
      {destination && lacksPassphrase && <Banner tone="warn">{t("passphrase_missing")}</Banner>}
      {(lastError || queued > 0) && (
        <Banner tone="warn" title={queued > 0 ? t("queued", { count: queued }) : t("last_error")}>
          <span className="wrap-anywhere">{lastError}</span>
        </Banner>
      )}
    </div>
  );
}
