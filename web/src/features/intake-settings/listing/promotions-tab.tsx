import { RefreshCw } from "lucide-react";
import { useMemo } from "react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { belongsTo } from "@/services/intake/listing-status";
import { readMappings, readPlatformCatalog } from "@/services/order-bridge/platform-catalog";
import { Banner, Button, Card, ListRow, LoadingState, Section, toast } from "@/ui";
import { GLOVO_PORTAL_URL } from "../hosted";
import { useIntakeState } from "../use-intake";
import { campaignsOf, type DiscountSummary, discountsOf } from "./promotions";
import type { ListingPart } from "./use-listing";

/** The platforms whose product list carries the price before a discount. */
const REPORTS_PROMOTIONAL_PRICES = new Set(["wolt"]);

function discountText(
  t: (key: string, values?: Record<string, unknown>) => string,
  summary: DiscountSummary,
) {
  switch (summary.kind) {
    case "all_one":
      return t("discount_all", { count: summary.count, percent: summary.percent });
    case "some_one":
      return t("discount_some", summary);
    case "range":
      return t("discount_range", summary);
    default:
      return undefined;
  }
}

function Discounts({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const name = platformLabel(view.row.platform);
  const menu = useNative({
    key: ["intake", "platform-menu", view.row.key],
    read: async () => {
      const [read, mappings] = await Promise.all([
        view.call((client, platform) => readPlatformCatalog(client, platform)),
        view.call(readMappings).catch(() => undefined),
      ]);
      const mapped = mappings?.filter((mapping) => mapping.posVariantId !== null).length;
      return { items: read.items, cut: read.truncated, mapped: mapped ?? null };
    },
  });
  if (menu.isPending) return <LoadingState label={t("asking")} />;
  if (menu.error || !menu.data) return <Banner tone="danger">{failureText(menu.error)}</Banner>;
  const { items, cut, mapped } = menu.data;
  const summary = discountsOf(items);
  const said = discountText(t, summary);
  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <p className="font-semibold">{t("discounts_title")}</p>
        <Button variant="ghost" icon={RefreshCw} onClick={() => void menu.refetch()}>
          {t("refresh_platform")}
        </Button>
      </div>
      <p>
        {said ??
          (REPORTS_PROMOTIONAL_PRICES.has(view.row.platform)
            ? t("no_discount", { platform: name })
            : t("no_promo_prices", { platform: name }))}
      </p>
      {said && cut && <p className="text-caption text-fg-muted">{t("partly_fetched")}</p>}
      <p className="text-caption text-fg-muted">
        {mapped === null
          ? t(cut ? "counts_cut" : "counts", { listed: items.length, mapped: "—" })
          : t(cut ? "counts_cut" : "counts", { listed: items.length, mapped })}
      </p>
    </div>
  );
}

function Campaigns({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const money = useMoney();
  const rows = useIntakeState((state) => state.rows);
  const name = platformLabel(view.row.platform);
  const orders = useMemo(() => rows.filter((row) => belongsTo(view.row, row)), [rows, view.row]);
  const summary = campaignsOf(orders);
  if (orders.length === 0 || summary.answered + summary.unresolved === 0) return null;
  return (
    <div className="flex flex-col gap-2">
      <p className="font-semibold">{t("campaigns_title")}</p>
      {summary.unresolved > 0 && (
        <Banner tone="warn">{t("unresolved", { count: summary.unresolved })}</Banner>
      )}
      {summary.groups.length > 0 ? (
        <Card className="gap-0 p-0">
          {summary.groups.map((group) => (
            <ListRow
              key={group.name ?? ""}
              title={group.name ?? t("unnamed_campaign")}
              description={t("campaign_orders", { count: group.orders })}
              trailing={
                <span className="tabular-nums">
                  {group.discountMinor === undefined ? "—" : money(group.discountMinor)}
                </span>
              }
            />
          ))}
        </Card>
      ) : null}
      <p className="text-caption text-fg-muted">
        {summary.groups.length > 0
          ? t("campaigns_from", { count: summary.answered, platform: name })
          : t("campaigns_none", { count: summary.answered })}
      </p>
    </div>
  );
}

/** Discounts on the platform's product list, the campaigns on this terminal's orders, and what only the portal knows. */
export function PromotionsTab({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const name = platformLabel(view.row.platform);
  const glovo = view.row.platform === "glovo";
  return (
    <Section title={t("tab_promotions")}>
      <Card className="gap-5">
        <Discounts view={view} />
        <Campaigns view={view} />
        <div className="flex flex-col gap-2">
          <p className="font-semibold">{t("set_up_title")}</p>
          <p className="text-caption text-fg-muted">{t("set_up_note", { platform: name })}</p>
          {glovo && GLOVO_PORTAL_URL !== "" && (
            <div className="flex flex-wrap items-center gap-2">
              <Button
                variant="outline"
                onClick={() => {
                  const opened = window.open(GLOVO_PORTAL_URL, "_blank");
                  if (opened) opened.opener = null;
                  else toast.error(t("no_browser"));
                }}
              >
                {t("open_portal", { portal: t("glovo_portal") })}
              </Button>
              <span className="text-caption">{GLOVO_PORTAL_URL}</span>
            </div>
          )}
        </div>
      </Card>
    </Section>
  );
}
