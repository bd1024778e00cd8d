import { useState } from "react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useT } from "@/i18n";
import { FormSection, Table, TableCell, TableHead, TableRow, Tabs } from "@/ui";
import {
  type CoverageEntry,
  type CoverageStatus,
  coverageOf,
  coveragePlatforms,
  type MergedCoverage,
  mergeCoverage,
  setLabel,
  summariesByStatus,
} from "./coverage";
import { useCoverage } from "./use-bridge-facts";
import { type IntakeFacts, useIntakeState } from "./use-intake";

const SUMMARY_KEYS: Record<CoverageStatus, string> = {
  live: "works_today",
  partial: "partially_works",
  deferred: "not_built_yet",
  not_planned: "not_supported",
};
const SUMMARY_ORDER: CoverageStatus[] = ["live", "partial", "deferred", "not_planned"];

function EntriesTable({
  entries,
  several,
  kind,
}: {
  entries: CoverageEntry[];
  several: boolean;
  kind: "endpoint" | "webhook";
}) {
  const t = useT("tessaron.intake_settings");
  return (
    <Table>
      <thead>
        <TableRow>
          <TableHead>{t("cov_status")}</TableHead>
          <TableHead>{t("cov_what")}</TableHead>
          {several && <TableHead>{t("cov_applies")}</TableHead>}
          {kind === "endpoint" && <TableHead>{t("cov_endpoint")}</TableHead>}
          <TableHead>{t("cov_note")}</TableHead>
        </TableRow>
      </thead>
      <tbody>
        {entries.map((entry) => (
          <TableRow key={entry.key}>
            <TableCell className="whitespace-nowrap">
              {t(`cov_${entry.status}`)}
              {entry.varies && <span className="block text-caption text-fg-muted">{t("cov_varies")}</span>}
            </TableCell>
            <TableCell>{entry.summary || entry.key}</TableCell>
            {several && <TableCell>{entry.sets.map(setLabel).join(", ")}</TableCell>}
            {kind === "endpoint" && (
              <TableCell className="font-mono text-caption wrap-anywhere">{entry.key}</TableCell>
            )}
            <TableCell className="text-caption text-fg-muted">{entry.note}</TableCell>
          </TableRow>
        ))}
      </tbody>
    </Table>
  );
}

function Coverage({ coverage }: { coverage: MergedCoverage }) {
  const t = useT("tessaron.intake_settings");
  const several = coverage.sets.length > 1;
  const [only] = coverage.sets;
  const summaries = summariesByStatus(coverage);
  const liveCount = (entries: CoverageEntry[]) => entries.filter((entry) => entry.status === "live").length;
  const heading = coverage.sets.map(({ name }) => name).join(" · ");
  return (
    <div className="flex flex-col gap-4">
      <ul className="flex flex-col gap-1 text-body">
        {SUMMARY_ORDER.map(
          (status) =>
            summaries[status].length > 0 && (
              <li key={status}>
                <span className="font-semibold">{t(SUMMARY_KEYS[status])}</span>:{" "}
                {summaries[status].join(", ")}
              </li>
            ),
        )}
      </ul>
      {several && (
        <p className="text-caption text-fg-muted">
          {t("cov_several", { specs: coverage.sets.map(({ name }) => name).join(", ") })}
        </p>
      )}
      <div className="flex flex-col gap-1">
        <p className="font-semibold">
          {heading}
          {!several && only?.version && ` · ${t("cov_spec", { version: only.version })}`}
        </p>
        <p className="text-caption text-fg-muted">
          {t("cov_endpoints_live", { live: liveCount(coverage.endpoints), total: coverage.endpoints.length })}
        </p>
        <EntriesTable entries={coverage.endpoints} several={several} kind="endpoint" />
      </div>
      <div className="flex flex-col gap-1">
        <p className="font-semibold">{t("cov_webhooks")}</p>
        {coverage.webhooks ? (
          <>
            <p className="text-caption text-fg-muted">
              {t("cov_webhooks_live", {
                live: liveCount(coverage.webhooks),
                total: coverage.webhooks.length,
              })}
            </p>
            <EntriesTable entries={coverage.webhooks} several={several} kind="webhook" />
          </>
        ) : (
          <p className="text-caption text-fg-muted">{t("cov_no_webhooks")}</p>
        )}
      </div>
    </div>
  );
}

/** "Platform support": what the bridge can do on each platform, the venue's and the others. */
export function PlatformSupport({ facts }: { facts: IntakeFacts }) {
  const t = useT("tessaron.intake_settings");
  const platformVenues = useIntakeState((state) => state.platformVenues);
  const offered = useCoverage(facts.stored.baseUrl, facts.enrolled === true) ?? [];
  const listings = facts.stored.venueMap.flatMap(({ bridgeVenueId }) => platformVenues[bridgeVenueId] ?? []);
  const sold = new Set(listings.map((listing) => listing.platform));
  const platforms = coveragePlatforms(
    [...sold],
    offered.map((entry) => entry.platform),
  );
  const [chosen, setChosen] = useState<string>();
  const platform = chosen && platforms.includes(chosen) ? chosen : platforms[0];
  if (!platform) return null;
  const declared = coverageOf(platform, listings, offered);
  const coverage = declared ? mergeCoverage(declared) : undefined;

  return (
    <FormSection title={t("platform_support")}>
      <Tabs
        tabs={platforms.map((value) => ({
          value,
          label: `${platformLabel(value)}${sold.has(value) ? " ●" : ""}`,
        }))}
        value={platform}
        onChange={setChosen}
      >
        <div className="flex flex-col gap-3 pt-3">
          <p className="text-body">{sold.has(platform) ? t("sells_here") : t("sells_not")}</p>
          {coverage && coverage.sets.length > 0 ? (
            <Coverage coverage={coverage} />
          ) : (
            <p className="text-caption text-fg-muted">{t("cov_none")}</p>
          )}
        </div>
      </Tabs>
    </FormSection>
  );
}
