import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import { asText } from "@/domain/json-readers";
import { plainQuantity, quantityText } from "@/domain/measures";
import { useStaffName } from "@/domain/staff";
import { useT } from "@/i18n";
import type { OrderEventView, OrderItemView } from "@/native/bindings.gen";
import { LineSummary } from "@/parts/orders/line-summary";
import { Badge } from "@/ui";
import { joined } from "../words";
import { isVerbatim } from "./external-order";
import type { OrderRecord } from "./record";
import { payloadsOf } from "./timeline";

export function Lines({ order, events }: OrderRecord) {
  const t = useT("tessaron.orders");
  if (order.items.length === 0) return <p className="text-fg-muted">{t("no_lines")}</p>;

  const returned = ({ returnedMilli, measure }: OrderItemView) =>
    measure ? quantityText(returnedMilli, measure) : plainQuantity(returnedMilli);

  return (
    <ul className="flex flex-col gap-2.5">
      {order.items.map((line) => (
        <li key={line.id}>
          <LineSummary line={line} order={order} addedPrefix={"+\u00a0"} />
          <div className="flex flex-col gap-0.5 ps-9.5 pt-0.5 text-caption text-fg-muted empty:hidden">
            {line.returnedMilli > 0 && (
              <Badge tone="warn">{t("returned_badge", { quantity: returned(line) })}</Badge>
            )}
            {line.status === "comped" && <CompReason line={line} events={events} />}
            {order.platform && <CatalogMatch line={line} />}
          </div>
        </li>
      ))}
    </ul>
  );
}

function CompReason({ line, events }: { line: OrderItemView; events: OrderEventView[] }) {
  const t = useT("tessaron.orders");
  const staffName = useStaffName();
  const comp = payloadsOf(events, "item.comped").find(({ orderItemId }) => orderItemId === line.id);
  const approverId = asText(comp?.approvedByStaffId);
  return (
    <span>
      {joined(asText(comp?.reason), approverId && t("approved_by", { name: staffName(approverId) }))}
    </span>
  );
}

/** Which of the venue's own items a platform's line was taken for. */
function CatalogMatch({ line }: { line: OrderItemView }) {
  const t = useT("tessaron.orders");
  const localized = useLocalized();
  const catalog = useCatalog().data;
  if (isVerbatim(line)) return <span className="text-status-warn-fg">{t("matched_none")}</span>;
  if (!catalog) return null;

  const item = catalog.find(line.brand, line.catalogItemId)?.item;
  return <span>{item ? t("matched_to", { name: localized(item.name) }) : t("matched_gone")}</span>;
}
