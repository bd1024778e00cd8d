import { RefreshCw } from "lucide-react";
import { useState } from "react";
import { BACKOFFICE_QUERY } from "@/domain/backoffice/connection";
import { useDates } from "@/domain/dates";
import { useInstantSetting } from "@/domain/settings-page";
import { roleLabel, staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { catalogPollInterval, menuSyncStatus } from "@/services/backoffice/catalog-sync";
import type { PhotoResult } from "@/services/backoffice/photo-sync";
import { lastPullSummary, type PullSummary, resyncNow, usePullProgress } from "@/services/backoffice/pull";
import { Banner, Button, Detail, Details, FormRow, FormSection, Select } from "@/ui";

const POLL_MINUTES = [15, 60, 360, 1440];
const FAILED_PHOTOS_SHOWN = 6;

type SyncOutcome = Awaited<ReturnType<typeof resyncNow>>;

function FailedPhotos({ failures, count }: { failures: PhotoResult["failures"]; count: number }) {
  const t = useT("tessaron.backoffice");
  if (count === 0) return null;
  return (
    <Banner tone="warn" title={t("photos_failed", { count })}>
      {failures.slice(0, FAILED_PHOTOS_SHOWN).map(({ url, reason }) => (
        <p key={url} className="wrap-anywhere">
          {url.split("/").at(-1)} — {reason}
        </p>
      ))}
      {count > FAILED_PHOTOS_SHOWN && (
        <p>{t("photos_failed_more", { count: count - FAILED_PHOTOS_SHOWN })}</p>
      )}
    </Banner>
  );
}

function Outcome({ ok, error, catalog, staff, photos }: SyncOutcome) {
  const t = useT("tessaron.backoffice");
  if (!ok) return <Banner tone="danger">{error}</Banner>;
  const facts = [
    t("pulled_items", { count: catalog.items, withAllergens: catalog.itemsWithAllergens }),
    t("pulled_staff", { count: staff }),
    photos.fetched + photos.failed > 0 ? t("photos_fetched", { count: photos.fetched }) : t("photos_cached"),
  ];
  return (
    <Banner tone="ok" title={catalog.updated > 0 ? t("catalog_updated") : t("catalog_unchanged")}>
      {facts.join(" · ")}
    </Banner>
  );
}

function LastPullWarnings({ unservedRoles, imageFailures, imagesFailed }: PullSummary) {
  const t = useT("tessaron.backoffice");
  const roles = unservedRoles.map(({ role, label, count }) => `${roleLabel(role, label)} (${count})`);
  return (
    <>
      {roles.length > 0 && <Banner tone="warn">{t("unserved_roles", { roles: roles.join(", ") })}</Banner>}
      <FailedPhotos failures={imageFailures} count={imagesFailed} />
    </>
  );
}

function PollInterval() {
  const t = useT("tessaron.backoffice");
  const [minutes, setMinutes] = useInstantSetting(catalogPollInterval);
  const options = POLL_MINUTES.map((value) => ({ value, label: t(`menu_interval_${value}`) }));
  if (!POLL_MINUTES.includes(minutes))
    options.push({ value: minutes, label: t("menu_interval_custom", { minutes }) });
  return (
    <FormRow label={t("menu_interval")}>
      <Select className="w-56" options={options} value={minutes} onChange={setMinutes} />
    </FormRow>
  );
}

async function readSyncFacts() {
  return {
    ...(await menuSyncStatus()),
    pull: await lastPullSummary(),
    photoBytes: await unwrap(commands.imagesTotalBytes()),
  };
}

export function SyncedData() {
  const t = useT("tessaron.backoffice");
  const dates = useDates();
  const isPulling = usePullProgress(({ stage }) => stage !== undefined);
  const [outcome, setOutcome] = useState<SyncOutcome>();
  const facts = useNative({ key: [BACKOFFICE_QUERY, "facts"], read: readSyncFacts }).data;
  const activeStaff = useNative(staffQuery).data?.filter(({ active }) => active).length;
  const pull = facts?.pull;

  const syncAll = (
    <Button icon={RefreshCw} busy={isPulling} onClick={() => resyncNow().then(setOutcome)}>
      {t("sync_all")}
    </Button>
  );
  return (
    <>
      <FormSection title={t("data")} actions={syncAll}>
        <Details className="text-caption">
          <Detail label={t("last_check")}>
            {facts?.lastSuccessAt ? dates.dateTime(facts.lastSuccessAt) : "—"}
          </Detail>
          <Detail label={t("catalog_version")}>{facts?.version ?? "—"}</Detail>
          <Detail label={t("photo_cache")}>
            {t("megabytes", { size: ((facts?.photoBytes ?? 0) / 1e6).toFixed(1) })}
          </Detail>
          <Detail label={t("active_staff")}>{activeStaff}</Detail>
          {pull && (
            <>
              <Detail label={t("last_pull")}>
                {t("pulled_items", { count: pull.items, withAllergens: pull.itemsWithAllergens })}
              </Detail>
              <Detail label={t("last_pull_took")}>{t("pull_timing", pull.stagesMs)}</Detail>
            </>
          )}
        </Details>
        <PollInterval />
      </FormSection>
      {outcome && <Outcome {...outcome} />}
      {pull && <LastPullWarnings {...pull} />}
    </>
  );
}
