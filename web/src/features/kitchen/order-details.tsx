import { quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { orderName, orderPlace } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { ask, cn, ErrorState, LoadingState, Modal, typed } from "@/ui";
import { OrderTotal } from "./order-total";
import { PlatformOrderDetails } from "./platform-order-details";

/** Shows the whole order behind a card, as the till holds it now. */
export function openOrderDetails(orderId: string): Promise<unknown> {
  return ask<never>((answer) => <OrderDetails orderId={orderId} onClose={() => answer()} />);
}

function OrderDetails({ orderId, onClose }: { orderId: string; onClose(): void }) {
  const t = useT();
  const money = useMoney();
  const order = useNative({
    key: ["kitchenOrder", orderId],
    read: async () => {
      const view = await unwrap(commands.getOrder(orderId));
      const external = view?.externalRef ? await unwrap(commands.getExternalOrder(view.externalRef)) : null;
      return view && { view, external };
    },
    reloadOn: (event) => event.orderId === orderId || event.type.startsWith("external_order."),
  });
  const external = order.data?.external;
  if (external) return <PlatformOrderDetails row={external} onClose={onClose} />;
  const view = order.data?.view;
  const title = view
    ? [orderName(view), typed(orderPlace(view))].filter(Boolean).join(" · ")
    : t("tessaron.kds.order_details");

  return (
    <Modal title={title} onClose={onClose}>
      {order.isPending ? (
        <LoadingState />
      ) : !view ? (
        <ErrorState title={t("tessaron.orders.detail_load_failed")} />
      ) : (
        <>
          {view.note && (
            <p className="rounded-lg bg-status-danger px-2 py-1 font-extrabold text-white uppercase">
              {view.note}
            </p>
          )}
          <ul className="divide-y divide-border">
            {view.items.map((line) => (
              <li
                key={line.id}
                className={cn("flex gap-3 py-2", line.status === "voided" && "text-fg-muted line-through")}
              >
                <span className="min-w-12 font-bold tabular-nums">
                  {line.measure ? quantityText(line.qtyMilli, line.measure) : `${line.qty}×`}
                </span>
                <div className="min-w-0 flex-1">
                  <p className="font-semibold text-body-lg">{line.name}</p>
                  {line.modifiers.map((modifier) => (
                    <p
                      key={modifier.id}
                      className={cn(modifier.kind === "remove" && "font-bold text-status-danger-fg")}
                    >
                      {modifier.kind === "remove"
                        ? `${t("tessaron.order.no_prefix")} ${modifier.name}`
                        : `+ ${modifier.name}`}
                    </p>
                  ))}
                  {line.note && <p className="italic">— {line.note}</p>}
                </div>
                <span className="tabular-nums">{money(line.lineTotalMinor, view)}</span>
              </li>
            ))}
          </ul>
          <OrderTotal amount={money(view.totalMinor, view)} />
        </>
      )}
    </Modal>
  );
}
