import { useState } from "react";
import { useCatalog } from "@/domain/catalog/published";
import { showOrder, useTill } from "@/domain/orders/till";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { ChangeDue } from "@/parts/orders/change-due";
import { Slot } from "@/parts/slot";
import { cn, Segmented, useClearOfNotices } from "@/ui";
import { clearAge } from "./adding/age-check";
import { usePackaging } from "./adding/packaging";
import { useAddItem } from "./adding/use-add-item";
import { Catalog, useBrandChoice } from "./catalog/catalog";
import { useNewOrder } from "./new-order";
import { FinishedOrder } from "./order/finished-order";
import { OrderPanel } from "./order/order-panel";
import { useSale } from "./use-sale";

const tillActions = <Slot of={slots.tillActions} />;

/** The catalog, or whatever stands in its place, beside the order. A narrow window shows one at a time. */
export function TillScreen() {
  const t = useT("tessaron.order");
  const sale = useSale();
  const brands = useBrandChoice();
  const newOrder = useNewOrder(brands.brand);
  const add = useAddItem(sale, { onNewOrder: newOrder });
  usePackaging(sale, useCatalog().data);

  const { order } = sale;
  const finished = order !== undefined && order.status !== "open";
  const paying = useTill((till) => till.paying) && order?.status === "open";
  const [pane, setPane] = useState<"catalog" | "order">("order");
  const narrowPane = paying ? "catalog" : pane;
  const clearTop = useClearOfNotices<HTMLDivElement>();
  const clearOrder = useClearOfNotices<HTMLElement>();

  return (
    <div className="flex min-h-0 flex-1 [--order-width:clamp(22rem,30vw,28rem)] narrow:flex-col">
      {/*
        The change being counted out stands above the catalog, or on a phone above both panes, over nothing. There
        it pushes the switch between the panes down to where the notices come, and the two move clear of them.
      */}
      <div {...clearTop} className="hidden shrink-0 flex-col transition-[margin] duration-200 narrow:flex">
        <ChangeDue className="mx-3 mt-3 shrink-0" />
        {!paying && (
          <Segmented<typeof pane>
            aria-label={t("title")}
            className="mx-3 mt-3"
            options={[
              { value: "catalog", label: t("catalog") },
              { value: "order", label: t("order") },
            ]}
            value={pane}
            onChange={setPane}
          />
        )}
      </div>
      <div
        className={cn(
          "relative flex min-h-0 min-w-0 flex-1 flex-col",
          narrowPane === "order" && "narrow:hidden",
        )}
      >
        <ChangeDue className="mx-4 mt-3 shrink-0 narrow:hidden" />
        {finished && <FinishedOrder order={order} onNewOrder={newOrder} />}
        {paying && (
          <Slot
            key={order.id}
            of={slots.tenderPanel}
            order={order}
            onClose={() => useTill.setState({ paying: false })}
            onContinueWith={(orderId) => showOrder(orderId, { paying: true })}
          />
        )}
        {!finished && !paying && <Catalog sale={sale} brands={brands} onPick={add} actions={tillActions} />}
        <Slot
          of={slots.tillScanner}
          till={{ order, brand: brands.brand, add, clearAge: (question) => clearAge(sale, question) }}
        />
      </div>
      <aside
        {...clearOrder}
        aria-label={t("order")}
        className={cn(
          "flex min-h-0 w-(--order-width) flex-col border-s bg-surface contain-content transition-[margin] duration-200 narrow:mt-3 narrow:w-auto narrow:flex-1 narrow:border-s-0 narrow:border-t",
          narrowPane === "catalog" && "narrow:hidden",
        )}
      >
        <OrderPanel sale={sale} onNewOrder={newOrder} />
      </aside>
    </div>
  );
}
