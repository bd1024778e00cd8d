import { platformLabel } from "@/domain/external-order/platform-label";
import { useT } from "@/i18n";
import { Card, Section } from "@/ui";
import { OrderHistory } from "../order-history";
import { ReadySoon } from "./ready-soon";
import type { ListingPart } from "./use-listing";

/** The bridge's record of this listing's orders, and how it tells the platform that one is almost ready. */
export function OrdersTab({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const { row, details } = view;
  return (
    <div className="flex flex-col gap-5">
      <Section title={t("orders_for", { venue: row.name, platform: platformLabel(row.platform) })}>
        <OrderHistory venueIds={[row.bridgeVenueId]} platform={row.platform} />
      </Section>
      {details.capabilities.supportsReadySoon && (
        <Card>
          <ReadySoon view={view} />
        </Card>
      )}
    </div>
  );
}
