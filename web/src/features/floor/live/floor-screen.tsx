import { useState } from "react";
import { useNavigate } from "react-router";
import { dates } from "@/domain/dates";
import { useTableService } from "@/domain/floor";
import { useModule } from "@/domain/modules";
import { orderNumberText } from "@/domain/orders/describe";
import { ordering } from "@/domain/orders/settings";
import { submitOnOrder } from "@/domain/orders/submit";
import { openOrder, showOrder, TILL_PATH } from "@/domain/orders/till";
import { startOf } from "@/domain/reservations";
import { getSetting } from "@/domain/settings";
import { t, useT } from "@/i18n";
import type { OrderListRow, ReservationFields } from "@/native/bindings.gen";
import { GuestGrid } from "@/parts/orders/guest-grid";
import { ask, Badge, Button, Modal, Page, PageBody, PageHeader, toast, useSingleFlight } from "@/ui";
import { TableShape } from "../plan/pieces";
import { labelOf, type PlanTable } from "../plan/plan";
import { FloorMap } from "./floor-map";
import { Legend } from "./live-table";
import { ServiceMap } from "./service-map";
import { TableSheet } from "./table-sheet";
import type { TableState } from "./table-state";
import { useFloorCameras } from "./use-floor-cameras";

export function FloorScreen() {
  return useTableService() ? <TableService /> : <PlanOnly />;
}

/** Only a map: a table that a camera sees opens that camera. */
function PlanOnly() {
  const t = useT("tessaron.floor");
  const cameras = useFloorCameras();
  function renderTable(table: PlanTable) {
    const seer = cameras.seerOf(table);
    return (
      <TableShape
        table={table}
        disabled={!seer}
        title={seer && t("look_at_table")}
        onClick={() => seer && cameras.open(seer)}
      />
    );
  }
  return (
    <Page>
      <PageHeader title={t("title")} />
      <PageBody fill>
        <FloorMap renderTable={renderTable} cameras={cameras} />
      </PageBody>
    </Page>
  );
}

function warnOfBooking(booking: ReservationFields) {
  const time = dates().timeOfDay(startOf(booking).time);
  toast.warning(t("tessaron.floor.reserved_warn", { party: booking.partyName, time }));
}

/** Answers whether an order was opened. */
async function seatParty(table: PlanTable): Promise<boolean> {
  const order = { orderType: "dine_in", tableId: table.id } as const;
  if (!getSetting(ordering.askGuestCount)) return openOrder(order);

  const guestCount = await ask<number>((answer) => (
    <Modal
      size="lg"
      title={t("tessaron.order.how_many_guests")}
      description={labelOf(table)}
      onClose={() => answer()}
    >
      <GuestGrid onPick={answer} />
    </Modal>
  ));
  return guestCount !== undefined && openOrder({ ...order, guestCount });
}

function TableService() {
  const t = useT("tessaron.floor");
  const navigate = useNavigate();
  const takesBookings = useModule("reservations");
  const { run } = useSingleFlight();
  const [visited, setVisited] = useState<PlanTable>();
  const [moving, setMoving] = useState<OrderListRow>();
  const cameras = useFloorCameras();
  const seer = visited && cameras.seerOf(visited);

  function seat(table: PlanTable) {
    setVisited(undefined);
    run("seat", async () => (await seatParty(table)) && navigate(TILL_PATH));
  }

  async function move(order: OrderListRow, table: PlanTable) {
    setMoving(undefined);
    if (table.id === order.tableId) return;
    const moved = await submitOnOrder("order.update", { orderId: order.id, tableId: table.id }, t("move"));
    if (moved) toast.success(t("moved", { table: labelOf(table) }));
  }

  function press(table: PlanTable, { orders, booking }: TableState) {
    if (moving) return move(moving, table);
    if (orders.length > 0) return setVisited(table);
    if (booking) warnOfBooking(booking);
    seat(table);
  }

  const moveNotice = moving && (
    <>
      <Badge
        role="status"
        tone="primary"
        dot
        className="h-auto min-h-11 shrink whitespace-normal px-4 text-caption"
      >
        {t("move_hint", { order: orderNumberText(moving) })}
      </Badge>
      <Button variant="outline" onClick={() => setMoving(undefined)}>
        {t("move_cancel")}
      </Button>
    </>
  );

  return (
    <Page>
      <PageHeader
        title={t("title")}
        actions={
          moveNotice ?? (
            <Legend looks={["free", "occupied", "long", ...(takesBookings ? ["reserved" as const] : [])]} />
          )
        }
      />
      <PageBody fill>
        <ServiceMap chosenId={moving?.tableId ?? visited?.id} onPress={press} cameras={cameras} />
      </PageBody>
      {visited && (
        <TableSheet
          table={visited}
          onClose={() => setVisited(undefined)}
          onNewParty={() => seat(visited)}
          onMove={(order) => {
            setVisited(undefined);
            setMoving(order);
          }}
          onResume={(order) => {
            showOrder(order.id);
            navigate(TILL_PATH);
          }}
          onLook={
            seer &&
            (() => {
              setVisited(undefined);
              cameras.open(seer);
            })
          }
        />
      )}
    </Page>
  );
}
