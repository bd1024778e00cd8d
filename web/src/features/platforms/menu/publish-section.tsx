import { useState } from "react";
import { minutesAndSeconds } from "@/domain/calendar";
import { useDates, useNow } from "@/domain/dates";
import { slashKey } from "@/domain/external-order/intake-config";
import {
  driftBetween,
  driftCount,
  FINGERPRINT_GROUPS,
  fingerprintOf,
  hasDrift,
} from "@/domain/external-order/menu-drift";
import { platformLabel } from "@/domain/external-order/platform-label";
import { asFields, asTexts } from "@/domain/json-readers";
import { useT } from "@/i18n";
import { listings } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import type { ListingRow } from "@/services/intake/listing-status";
import { isKeptHere, withOverrides } from "@/services/order-bridge/menu-bridge";
import { readPlatformCatalog } from "@/services/order-bridge/platform-catalog";
import { Banner, Button, Section, toast } from "@/ui";
import { type Menu, useStoreWords } from "./menu";
import { type PublishOutcome, runPublish } from "./publish-run";
import { ReviewDialog, type Started } from "./review-dialog";

/** The tab's words, in a store's own where it has them. */
const useMenuT = (row: ListingRow) => useStoreWords(row, useT("tessaron.delivery_menu"));

function DriftLine({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const dates = useDates();
  const now = useNow(60_000);
  const platform = platformLabel(row.platform);
  const fingerprint = menu.record?.fingerprint;
  if (!menu.record || !fingerprint) return null;
  const drift = driftBetween(
    fingerprintOf(menu.items),
    fingerprint,
    menu.record.refused,
    menu.items.map((item) => item.sku),
  );
  if (!hasDrift(drift))
    return (
      <p className="text-caption">{t("no_drift", { platform, at: dates.dateTime(menu.record.at) || now })}</p>
    );
  const count = driftCount(drift);
  if (count === 0) return <p className="text-caption">{t("drift_order_only", { platform })}</p>;
  const changed = Object.values(drift.changed).flat();
  const parts = [
    ...FINGERPRINT_GROUPS.filter((group) => changed.includes(group)).map((group) => t(`part_${group}`)),
    ...(drift.added.length > 0 ? [t("part_new", { count: drift.added.length })] : []),
    ...(drift.removed.length > 0 ? [t("part_removed", { count: drift.removed.length })] : []),
  ];
  return (
    <Banner tone="warn">
      {t("drift", { count, platform, parts: parts.join(", ") })}
      {drift.reordered && ` ${t("drift_order_too")}`}
    </Banner>
  );
}

/** What a publish on its way shows: its time, and the platform's steps once it runs as a job. */
function PublishProgress({
  row,
  count,
  since,
  job,
}: {
  row: ListingRow;
  count: number;
  since: number;
  job: boolean;
}) {
  const t = useMenuT(row);
  const now = useNow(1000);
  const status = intakeStore.use((state) => state.syncStatus[slashKey(row.bridgeVenueId, row.platform)]);
  const step = asFields(status?.step);
  const plan = asTexts(step.plan);
  const current = typeof step.key === "string" ? step.key : undefined;
  const elapsed = now - since;
  return (
    <Banner tone="info" title={job ? t("job_sending", { count }) : t("sending", { count })}>
      <p className="tabular-nums">{minutesAndSeconds(Math.max(0, Math.floor(elapsed / 1000)))}</p>
      <p>
        {job
          ? elapsed > 300_000
            ? t("job_slow", { minutes: Math.floor(elapsed / 60_000) })
            : t("job_hint")
          : t("sending_hint")}
      </p>
      {job && plan.length > 0 && (
        <ol className="mt-1 list-decimal ps-5">
          {plan.map((key) => {
            const at = plan.indexOf(current ?? "");
            const index = plan.indexOf(key);
            const done = at >= 0 && index < at;
            return (
              <li key={key} className={key === current ? "font-semibold" : done ? "" : "text-fg-muted"}>
                {t(`step_${key}`, { defaultValue: key })}
                {done && " ✓"}
                {key === current &&
                  typeof step.checks === "number" &&
                  ` — ${t("checked", { count: step.checks })}`}
              </li>
            );
          })}
        </ol>
      )}
    </Banner>
  );
}

export function PublishSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const [reviewing, setReviewing] = useState(false);
  const [running, setRunning] = useState<{ count: number; since: number; job: boolean }>();

  async function start(run: Started) {
    setRunning({ count: run.items.length, since: Date.now(), job: false });
    try {
      done(
        await runPublish({
          ...run,
          onPhotosFailed: (names, firstError) =>
            toast.warning(t("photos_failed", { count: names.length, names: names.join(", ") }), {
              description: firstError ?? t("photos_failed_why"),
              duration: 30_000,
            }),
          onJob: () => {
            setReviewing(false);
            setRunning((now) => now && { ...now, job: true });
          },
        }),
      );
    } finally {
      setRunning(undefined);
    }
  }
  const settings = menu.loaded.data?.settings;
  const listed = settings ? withOverrides(menu.items, settings) : menu.items;

  function done(outcome: PublishOutcome) {
    setReviewing(false);
    if (outcome.kind === "taken")
      toast.success(t("taken"), {
        description:
          row.platform === "bolt" && row.listing.venueType === "store"
            ? t("taken_bolt_store")
            : t("taken_hint"),
        duration: 15_000,
      });
    else if (outcome.kind === "nothing_sent")
      toast.warning(t("nothing_sent"), { description: t("nothing_sent_hint"), duration: 30_000 });
    else if (outcome.kind === "already_matched") toast.info(t("already_matched"));
    else {
      const refusedLanguage = outcome.message.includes("unsupported_language")
        ? ` ${t("language_refused")}`
        : "";
      const step = outcome.step
        ? `${t("stopped_at", { step: t(`step_${outcome.step}`, { defaultValue: outcome.step }) })} `
        : "";
      toast.error(t("not_taken"), {
        description: `${step}${outcome.message}${refusedLanguage}`,
        duration: 60_000,
      });
    }
  }

  return (
    <Section title={t("publish_title")}>
      <p className="text-caption text-fg-muted">{t("reconcile_first")}</p>
      <p className="text-caption text-fg-muted">{t("snapshot_note")}</p>
      <DriftLine row={row} menu={menu} />
      {listed.length === 0 ? (
        <Banner tone="warn">{t("no_menu")}</Banner>
      ) : (
        <div className="flex flex-wrap items-center gap-3">
          <Button disabled={running !== undefined} onClick={() => setReviewing(true)}>
            {t("review")}
          </Button>
          <span className="text-caption">{t("would_publish", { count: listed.length })}</span>
        </div>
      )}
      <PhotoCheck row={row} menu={menu} />
      {running && <PublishProgress row={row} {...running} />}
      {reviewing && (
        <ReviewDialog
          row={row}
          menu={menu}
          sending={running !== undefined}
          onClose={() => setReviewing(false)}
          onPublish={(run) => void start(run)}
        />
      )}
    </Section>
  );
}

/** Asks the platform which of the published pictures it holds now. */
function PhotoCheck({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ tone: "ok" | "warn" | "danger"; lines: string[] }>();
  const pictured = menu.items.filter((item) => item.imageUrl);
  if (pictured.length === 0) return null;

  async function check() {
    setBusy(true);
    try {
      const catalog = await listings.call(row.bridgeVenueId, (client) =>
        readPlatformCatalog(client, row.platform),
      );
      if (catalog.items.length === 0) {
        setResult({ tone: "warn", lines: [t("photos_no_catalog")] });
        return;
      }
      const held = new Set(catalog.items.filter((item) => item.images.length > 0).map((item) => item.sku));
      const missing = pictured.filter((item) => !held.has(item.sku));
      if (missing.length === 0) {
        setResult({ tone: "ok", lines: [t("photos_all", { count: pictured.length })] });
        return;
      }
      const home = missing.filter((item) => item.imageUrl && isKeptHere(item.imageUrl));
      setResult({
        tone: "warn",
        lines: [
          t("photos_some", {
            arrived: pictured.length - missing.length,
            total: pictured.length,
            names: missing.map((item) => item.name).join(", "),
          }),
          ...(home.length > 0
            ? [t("photos_home", { count: home.length, names: home.map((item) => item.name).join(", ") })]
            : []),
        ],
      });
    } catch {
      setResult({ tone: "danger", lines: [t("photos_read_failed")] });
    } finally {
      setBusy(false);
    }
  }

  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap items-center gap-3">
        <Button variant="outline" busy={busy} onClick={() => void check()}>
          {t("check_photos")}
        </Button>
        <span className="flex-1 text-caption text-fg-muted">
          {t("check_photos_hint", { count: pictured.length })}
        </span>
      </div>
      {result && (
        <Banner tone={result.tone}>
          {result.lines.map((line) => (
            <p key={line}>{line}</p>
          ))}
        </Banner>
      )}
    </div>
  );
}
