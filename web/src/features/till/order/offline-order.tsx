// Orders that wait in this terminal's buffer for the master to come back.

import { CloudOff, Plus, Trash2 } from "lucide-react";
import { useIsMaster, useLinkStatus } from "@/domain/device";
import { useMoney } from "@/domain/money";
import { orderPlace } from "@/domain/orders/describe";
import { showOfflineOrder, showOrder } from "@/domain/orders/till";
import { t, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type OfflineOrderView } from "@/native/bindings.gen";
import { reload, useNative } from "@/native/query";
import { LineCount } from "@/parts/orders/line-summary";
import { Badge, Banner, Button, confirm, List, ListRow, Section, typed } from "@/ui";
import { act } from "../turns";
import { LinesToCome } from "./lines";
import { offlineTotalMinor } from "./offline-total";
import { SendButton } from "./order-buttons";
import { Total } from "./total";

/** A replay changes the buffer without an event of its own. */
const REFRESH_MS = 5000;

export function useOfflineOrders(): OfflineOrderView[] {
  const query = {
    key: ["offlineOrders", useLinkStatus()],
    read: () => unwrap(commands.listOfflineOrders()),
    refreshMs: REFRESH_MS,
  };
  return useNative(useIsMaster() ? null : query, { keepPrevious: true }).data ?? [];
}

async function discard(localOrderId: string) {
  const agreed = await confirm({
    title: t("tessaron.order.offline_discard_question"),
    description: t("tessaron.order.offline_discard_hint"),
    confirmLabel: t("tessaron.order.offline_discard"),
    destructive: true,
  });
  if (!agreed) return;
  await unwrap(commands.discardOfflineOrder(localOrderId));
  await reload(["offlineOrders"]);
  showOrder(undefined);
}

export function OfflineOrder({ localOrderId, onNewOrder }: { localOrderId: string; onNewOrder?(): void }) {
  const t = useT("tessaron.order");
  const money = useMoney();
  const order = useOfflineOrders().find((each) => each.localOrderId === localOrderId);
  const items = (order?.items ?? []).map((item, position) => ({ ...item, position }));

  return (
    <>
      <header className="flex shrink-0 items-center gap-2 border-b p-3 ps-4">
        <div className="min-w-0 flex-1 space-y-1">
          <h1 className="line-clamp-2 break-words font-bold text-title">
            {(order && typed(orderPlace(order))) || t("order")}
          </h1>
          <Badge tone="warn" icon={CloudOff}>
            {t("offline_badge")}
          </Badge>
        </div>
        {onNewOrder && (
          <Button variant="outline" size="sm" icon={Plus} onClick={() => onNewOrder()}>
            {t("new")}
          </Button>
        )}
      </header>
      <div className="flex min-h-24 flex-1 flex-col gap-2 overflow-y-auto p-2">
        {order && order.errors.length > 0 && (
          <Banner tone="danger">{t("offline_rejected", { errors: order.errors.join("; ") })}</Banner>
        )}
        <ul>
          {items.map((item) => (
            <li key={item.position} className="flex items-start gap-2.5 p-2">
              <LineCount count={item.qty} unsent={!order?.sentToKitchen} />
              <span className="min-w-0 flex-1 font-semibold">
                {item.name}
                <span className="block font-normal text-caption text-fg-muted">{t("offline_line")}</span>
              </span>
              <span className="font-semibold tabular-nums">{money(item.lineTotalMinor)}</span>
            </li>
          ))}
          <LinesToCome orderId={localOrderId} />
        </ul>
      </div>
      <footer className="flex shrink-0 flex-col gap-2 border-t p-3 pt-2">
        <Total amount={money(offlineTotalMinor(order))} />
        <div className="flex gap-2">
          <Button
            variant="outline"
            size="xl"
            className="px-4 text-body"
            icon={Trash2}
            onClick={() => act("discard", () => discard(localOrderId))}
          >
            {t("offline_discard")}
          </Button>
          <SendButton
            orderId={localOrderId}
            count={order?.sentToKitchen ? 0 : items.length}
            disabled={items.length === 0}
            className="flex-1 px-2 text-body"
          />
        </div>
      </footer>
    </>
  );
}

/** The way back to a queued order, and to what the master refused of one. */
export function OfflineOrders({ className }: { className?: string }) {
  const t = useT("tessaron.order");
  const money = useMoney();
  const orders = useOfflineOrders();
  if (orders.length === 0) return null;
  return (
    <Section title={t("offline_orders")} className={className}>
      <List>
        {orders.map((order) => (
          <ListRow
            key={order.localOrderId}
            title={typed(orderPlace(order)) || t("order")}
            description={money(offlineTotalMinor(order))}
            trailing={order.errors.length > 0 && <Badge tone="danger">{t("offline_refused")}</Badge>}
            onPress={() => showOfflineOrder(order.localOrderId)}
          />
        ))}
      </List>
    </Section>
  );
}
