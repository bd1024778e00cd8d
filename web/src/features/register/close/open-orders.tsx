import { useBusinessDate } from "@/domain/business-date";
import { useDates } from "@/domain/dates";
import { useMoney } from "@/domain/money";
import { orderName, orderPlace } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import type { OpenOrderRow } from "@/native/bindings.gen";
import { CommandTextField } from "@/parts/command-text";
import { WriteOffDialog } from "@/parts/orders/write-off-dialog";
import { ask, Button, Detail, Details, List, ListRow, typed } from "@/ui";

interface OpenOrdersProps {
  orders: OpenOrderRow[];
  note: string;
  onNoteChange(note: string): void;
}

/** The orders that stand in the way of a close: each is written off, or a note says why they stay. */
export function OpenOrders({ orders, note, onNoteChange }: OpenOrdersProps) {
  const t = useT("tessaron.register");
  const money = useMoney();
  const totalMinor = orders.reduce((sum, order) => sum + order.outstandingMinor, 0);

  return (
    <>
      <List className="max-h-48 overflow-y-auto *:py-1.5">
        {orders.map((order) => (
          <OpenOrder key={order.id} order={order} />
        ))}
      </List>
      <Details>
        <Detail label={t("open_orders_total", { count: orders.length })}>{money(totalMinor)}</Detail>
      </Details>
      <CommandTextField
        label={t("open_orders_note")}
        value={note}
        onChange={onNoteChange}
        placeholder={t("open_orders_note_placeholder")}
      />
    </>
  );
}

function OpenOrder({ order }: { order: OpenOrderRow }) {
  const t = useT("tessaron");
  const dates = useDates();
  const amount = useMoney()(order.outstandingMinor);
  const ofToday = order.businessDate === useBusinessDate();
  const since = ofToday ? dates.time(order.openedAt) : dates.calendarDate(order.businessDate);
  const writeOff = () =>
    ask((close) => <WriteOffDialog orderId={order.id} amount={amount} onClose={close} />);

  return (
    <ListRow
      className="shrink-0"
      title={typed(orderPlace(order)) || orderName({ ...order, orderNumberSuffix: null })}
      description={t("register.since", { since })}
      trailing={
        <>
          <span className="font-semibold tabular-nums">{amount}</span>
          {order.outstandingMinor > 0 && (
            <Button variant="outline" size="sm" onClick={writeOff}>
              {t("write_off.action")}
            </Button>
          )}
        </>
      }
    />
  );
}
