// A platform order behind a kitchen card, shown as the online-orders board shows it.

import { boardOrder } from "@/domain/external-order/board-order";
import { useAcceptWindow } from "@/domain/external-order/use-intake-settings";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { OrderDetailsDialog } from "@/parts/order-board/details-dialog";
import { useListingKind } from "./listing-kind";

export function PlatformOrderDetails({ row, onClose }: { row: ExternalOrderView; onClose(): void }) {
  const window = useAcceptWindow();
  const currency = useSetting(venue.currency) ?? "";
  const kind = useListingKind(row.platform, row.bridgeVenueId);
  return (
    <OrderDetailsDialog
      order={boardOrder(row, { window, currency })}
      store={kind === "store"}
      feesMinor={row.feesMinor}
      onClose={onClose}
    />
  );
}
