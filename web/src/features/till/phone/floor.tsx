import { ClipboardList, EllipsisVertical, LogOut, PackagePlus, Plus, Smartphone } from "lucide-react";
import { useDates } from "@/domain/dates";
import { type FloorTable, tableLabelOf, useSeating } from "@/domain/floor";
import { useGate } from "@/domain/gate";
import { useMoney } from "@/domain/money";
import { orderNumberText, orderPlace } from "@/domain/orders/describe";
import { openOrdersQuery } from "@/domain/orders/queries";
import { ordering } from "@/domain/orders/settings";
import { showOrder } from "@/domain/orders/till";
import { useSignedInStaff } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t, useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { useLogOut } from "@/parts/log-out";
import {
  ask,
  Button,
  IconBadge,
  List,
  ListRow,
  Menu,
  MenuItem,
  MenuSeparator,
  Page,
  PageBody,
  PageHeader,
  Section,
  Sheet,
  Tile,
  typed,
} from "@/ui";
import { ORDER_TYPE_ICONS, useNewOrder } from "../new-order";
import { OfflineOrders } from "../order/offline-order";
import { TableTile, TableTiles } from "../tables";

export type Errand = "count" | "receive" | "device";

/** Answers one of a table's orders, or that another party is sitting down at it. */
function askWhichParty(table: FloorTable, orders: OrderListRow[]) {
  return ask<OrderListRow | "new">((answer) => (
    <Sheet side="bottom" title={tableLabelOf(table, table.id)} onClose={() => answer()}>
      <OrderRows orders={orders} onPick={answer} />
      <Button variant="outline" size="lg" icon={Plus} onClick={() => answer("new")}>
        {t("tessaron.waiter.another_party")}
      </Button>
    </Sheet>
  ));
}

export function PhoneFloor({ onErrand }: { onErrand(errand: Errand): void }) {
  const t = useT("tessaron.waiter");
  const staff = useSignedInStaff();
  const orders = useNative(openOrdersQuery).data ?? [];
  const mine = orders.filter((order) => order.servedByStaffId === staff?.id && !order.platform);
  const types = useSetting(ordering.types);
  const seating = useSeating();
  const newOrder = useNewOrder(undefined);

  const ordersAt = (table: FloorTable) => orders.filter((order) => order.tableId === table.id);

  async function visit(table: FloorTable) {
    const party = ordersAt(table).length > 0 ? await askWhichParty(table, ordersAt(table)) : "new";
    if (party === "new") await newOrder({ orderType: "dine_in", tableId: table.id });
    else if (party) showOrder(party.id);
  }

  return (
    <Page>
      <PageHeader
        title={staff?.name}
        description={useSetting(venue.name)}
        actions={<MoreMenu onErrand={onErrand} />}
      />
      <PageBody>
        <div className="flex gap-2">
          {types.map((orderType) => (
            <Tile
              key={orderType}
              className="flex-1 flex-col items-center gap-1.5 p-2 text-center font-semibold text-caption"
              onClick={() => newOrder({ orderType })}
            >
              <IconBadge icon={ORDER_TYPE_ICONS[orderType]} />
              {t(`new_${orderType}`)}
            </Tile>
          ))}
        </div>
        <OfflineOrders />
        <Section title={t("my_orders")} description={mine.length === 0 && t("no_orders")}>
          {mine.length > 0 && <OrderRows orders={mine} onPick={({ id }) => showOrder(id)} />}
        </Section>
        {types.includes("dine_in") && (
          <TableTiles
            seating={seating}
            renderTable={(table) => (
              <TableTile key={table.id} table={table} orders={ordersAt(table)} onPress={() => visit(table)} />
            )}
          />
        )}
      </PageBody>
    </Page>
  );
}

function OrderRows({ orders, onPick }: { orders: OrderListRow[]; onPick(order: OrderListRow): void }) {
  const t = useT("tessaron.waiter");
  const money = useMoney();
  const { time } = useDates();
  return (
    <List>
      {orders.map((order) => (
        <ListRow
          key={order.id}
          title={`${orderNumberText(order)} ${typed(orderPlace(order))}`}
          description={`${t("lines", { count: order.itemCount })} · ${time(order.openedAt)}`}
          trailing={<span className="font-bold tabular-nums">{money(order.totalMinor)}</span>}
          onPress={() => onPick(order)}
        />
      ))}
    </List>
  );
}

function MoreMenu({ onErrand }: { onErrand(errand: Errand): void }) {
  const t = useT();
  const keepsStock = useGate({ module: "inventory", permission: "inventory.write" });
  const { leave, dialog } = useLogOut();
  return (
    <>
      <Menu
        trigger={
          <Button variant="outline" size="icon" icon={EllipsisVertical} aria-label={t("common.more")} />
        }
      >
        {keepsStock && (
          <>
            <MenuItem icon={ClipboardList} onSelect={() => onErrand("count")}>
              {t("tessaron.stock.count")}
            </MenuItem>
            <MenuItem icon={PackagePlus} onSelect={() => onErrand("receive")}>
              {t("tessaron.stock.receive")}
            </MenuItem>
            <MenuSeparator />
          </>
        )}
        <MenuItem icon={Smartphone} onSelect={() => onErrand("device")}>
          {t("tessaron.waiter.device")}
        </MenuItem>
        <MenuItem icon={LogOut} onSelect={leave}>
          {t("tessaron.shell.logout")}
        </MenuItem>
      </Menu>
      {dialog}
    </>
  );
}
