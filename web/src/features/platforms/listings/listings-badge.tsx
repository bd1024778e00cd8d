import { platformLabel } from "@/domain/external-order/platform-label";
import { PLATFORM_IDS } from "@/domain/external-order/platforms";
import type { DeliveryTabProps } from "@/domain/services";
import { useT } from "@/i18n";
import { useListings } from "@/services/intake/listing-rows";
import {
  headlineOf,
  type ListingRow,
  type Severity,
  severityOf,
  tallyOf,
} from "@/services/intake/listing-status";
import { cn, TONE_SURFACE, Tooltip } from "@/ui";

const SEVERITY_TONE = { ok: "ok", warn: "warn", danger: "danger" } as const satisfies Record<
  Severity,
  string
>;

const order = (platform: string) => {
  const index = (PLATFORM_IDS as readonly string[]).indexOf(platform);
  return index < 0 ? PLATFORM_IDS.length : index;
};

function byPlatform(rows: readonly ListingRow[]) {
  const platforms = [...new Set(rows.map((row) => row.platform))].sort((a, b) => order(a) - order(b));
  return platforms.map((platform) => {
    const tally = tallyOf(rows.filter((row) => row.platform === platform));
    return { platform, tally, headline: headlineOf(tally), severity: severityOf(tally) };
  });
}

/** One entry per platform: its open listings out of its total, coloured by how it stands. */
export function ListingsBadge({ openTab }: DeliveryTabProps) {
  const t = useT("tessaron.delivery_listings");
  const { rows } = useListings();
  if (rows.length === 0) return null;
  const entries = byPlatform(rows);
  const notReported = rows.filter((row) => row.state === "unknown" || row.state === "stale").length;
  const phrases = entries.map(({ platform, tally, headline }) => {
    const name = platformLabel(platform);
    if (headline.kind === "open")
      return t("badge_platform", { platform: name, open: tally.open, total: tally.total });
    if (headline.kind === "last_known") return t("badge_stale", { platform: name, count: headline.count });
    if (headline.kind === "none_reported") return t("badge_unreported", { platform: name });
    return t("badge_partly", { platform: name, open: headline.open, reported: headline.reported });
  });
  if (notReported > 0) phrases.push(t("badge_not_reported", { count: notReported }));
  const tooltip = phrases.join(" — ");
  return (
    <Tooltip content={tooltip}>
      <button
        type="button"
        aria-label={`${t("badge_label")}: ${tooltip}`}
        className="flex h-11 items-center gap-1.5 rounded-lg px-1"
        onClick={() => openTab("listings")}
      >
        {entries.map(({ platform, tally, headline, severity }) => {
          const open = headline.kind === "last_known" || headline.kind === "none_reported" ? "–" : tally.open;
          const outOf = headline.kind === "of_reported" ? headline.reported : tally.total;
          return (
            <span
              key={platform}
              className={cn(
                "inline-flex h-7 items-center gap-1 rounded-pill border px-2.5 font-bold text-xs tabular-nums",
                TONE_SURFACE[SEVERITY_TONE[severity]],
              )}
            >
              {platformLabel(platform)}
              <span>
                {open}/{outOf}
              </span>
            </span>
          );
        })}
      </button>
    </Tooltip>
  );
}
