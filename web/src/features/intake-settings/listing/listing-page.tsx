import { ChevronLeft } from "lucide-react";
import { type ReactNode, useEffect } from "react";
import { useSearchParams } from "react-router";
import { splitListingKey } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useFilled } from "@/domain/offers";
import { useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { Badge, Button, cn, EmptyState, LoadingState, Select } from "@/ui";
import { ListingBadges } from "../listing-badges";
import { foreignCurrency } from "../listing-line";
import { clearProductCounts } from "../product-counts";
import { useIntakeState } from "../use-intake";
import { ConnectionTab } from "./connection-tab";
import { DeductionsTab, useDeductions } from "./deductions";
import { HoursTab } from "./hours-tab";
import { OrdersTab } from "./orders-tab";
import { Overview } from "./overview";
import { PromotionsTab } from "./promotions-tab";
import { type ListingPart, type ListingView, useListing } from "./use-listing";

type Section = "overview" | "orders" | "hours" | "deductions" | "promotions" | "connection" | PlatformTab;
type PlatformTab = "catalog" | "menu" | "mapping";

const SECTIONS: readonly Section[] = [
  "overview",
  "orders",
  "hours",
  "deductions",
  "promotions",
  "connection",
  "catalog",
  "menu",
  "mapping",
];

function Header({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const currency = useSetting(venue.currency);
  const { row } = view;
  const theirs = foreignCurrency(row, currency);
  return (
    <div className="flex flex-wrap items-center gap-2">
      <Badge tone="primary">{platformLabel(row.platform)}</Badge>
      <h2 className="font-bold text-title">{row.listing.venueName?.trim() || row.name}</h2>
      <ListingBadges row={row} />
      {theirs && <Badge tone="warn">{t("settles_in", { theirs })}</Badge>}
    </div>
  );
}

function NavButton({ active, onClick, children }: { active: boolean; onClick(): void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-current={active ? "page" : undefined}
      onClick={onClick}
      className={cn(
        "flex min-h-11 items-center justify-between gap-2 rounded-lg px-3 text-start",
        active ? "bg-primary-soft font-semibold text-primary-fg" : "hover:bg-fg/5",
      )}
    >
      {children}
    </button>
  );
}

/** One listing: its overview, orders, hours, deductions, catalog and connection, each a section of its own. */
export function ListingPage({ listingKey }: { listingKey: string }) {
  const t = useT("tessaron.intake_settings");
  const [query, setQuery] = useSearchParams();
  const view = useListing(listingKey);
  // What the settings page counted of this listing may change here.
  useEffect(() => () => clearProductCounts(listingKey), [listingKey]);
  const asked = query.get("section");
  const section: Section = SECTIONS.includes(asked as Section) ? (asked as Section) : "overview";
  const setSection = (next: Section) => setQuery({ listing: listingKey, section: next });
  const back = (
    <Button variant="ghost" icon={ChevronLeft} className="self-start" onClick={() => setQuery({})}>
      {t("all_platforms")}
    </Button>
  );
  const loading = useIntakeState((state) => {
    const venueId = splitListingKey(listingKey)?.bridgeVenueId;
    return (
      venueId !== undefined &&
      state.platformVenues[venueId] === undefined &&
      !state.platformVenueErrors[venueId]
    );
  });
  if (!view && loading) return <LoadingState />;
  if (!view) {
    return (
      <div className="flex flex-col gap-4">
        {back}
        <EmptyState title={t("listing_gone")} />
      </div>
    );
  }
  return <ListingBody view={view} back={back} section={section} setSection={setSection} />;
}

function ListingBody({
  view,
  back,
  section: asked,
  setSection,
}: {
  view: ListingView;
  back: ReactNode;
  section: Section;
  setSection(section: Section): void;
}) {
  const t = useT("tessaron.intake_settings");
  const deductions = useDeductions(view);
  const catalogTabs = useFilled(slots.listingTab);
  // A link may ask for a section that no feature of this build draws.
  const section = !catalogTabs && ["catalog", "menu", "mapping"].includes(asked) ? "overview" : asked;
  const store = view.row.listing.venueType === "store";
  const groups: { label: string; items: { id: Section; label: string; count?: number }[] }[] = [
    {
      label: t("nav_incoming"),
      items: [
        { id: "overview", label: t("tab_overview") },
        { id: "orders", label: t("tab_orders") },
        { id: "hours", label: t("tab_hours") },
        { id: "deductions", label: t("tab_deductions"), count: deductions.fresh.length },
      ],
    },
    {
      label: t("nav_catalog"),
      items: [
        ...(catalogTabs
          ? [
              { id: "catalog" as const, label: t("tab_catalog") },
              { id: "menu" as const, label: store ? t("tab_assortment") : t("tab_menu") },
            ]
          : []),
        { id: "promotions", label: t("tab_promotions") },
      ],
    },
    {
      label: t("nav_connection"),
      items: [
        ...(catalogTabs ? [{ id: "mapping" as const, label: t("tab_mapping") }] : []),
        { id: "connection", label: t("tab_connection") },
      ],
    },
  ];
  const { row } = view;

  return (
    <div className="flex flex-col gap-4">
      {back}
      <Header view={view} />
      <div className="grid grid-cols-[14rem_minmax(0,1fr)] gap-5 narrow:grid-cols-1">
        <Select
          className="hidden narrow:flex"
          aria-label={t("listing_sections")}
          value={section}
          onChange={setSection}
          options={groups.flatMap((group) =>
            group.items.map((item) => ({
              value: item.id,
              label: `${group.label} · ${item.label}${item.count ? ` (${item.count})` : ""}`,
            })),
          )}
        />
        <nav aria-label={t("listing_sections")} className="flex flex-col gap-3 narrow:hidden">
          {groups.map((group) => (
            <div key={group.label} className="flex flex-col gap-1">
              <p className="eyebrow px-3 text-fg-subtle">{group.label}</p>
              {group.items.map((item) => (
                <NavButton key={item.id} active={section === item.id} onClick={() => setSection(item.id)}>
                  <span>{item.label}</span>
                  {item.count ? (
                    <Badge tone="warn" aria-label={t("not_reviewed", { count: item.count })}>
                      {item.count}
                    </Badge>
                  ) : null}
                </NavButton>
              ))}
            </div>
          ))}
        </nav>
        <div className="min-w-0">
          {section === "overview" && <Overview view={view} onHours={() => setSection("hours")} />}
          {section === "orders" && <OrdersTab view={view} />}
          {section === "hours" && <HoursTab view={view} />}
          {section === "deductions" && <DeductionsTab view={view} deductions={deductions} />}
          {section === "promotions" && <PromotionsTab view={view} />}
          {section === "connection" && <ConnectionTab view={view} />}
          {(section === "catalog" || section === "menu" || section === "mapping") && (
            <Slot
              of={slots.listingTab}
              tab={section}
              bridgeVenueId={row.bridgeVenueId}
              platform={row.platform}
              brand={view.brand}
            />
          )}
        </div>
      </div>
    </div>
  );
}
