// Starting an order, with as few questions as the venue allows.

import { Armchair, Bike, Map as MapIcon, ShoppingBag } from "lucide-react";
import { useState } from "react";
import { type SeatingArea, useSeating } from "@/domain/floor";
import { Slot, useFilled } from "@/domain/offers";
import { GuestGrid } from "@/domain/orders/guest-grid";
import { openOrdersQuery } from "@/domain/orders/queries";
import { ordering, startingType } from "@/domain/orders/settings";
import { type NewOrder, openOrder, showOrder } from "@/domain/orders/till";
import { useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { type OrderKind, textLimits } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { ask, Button, Field, Input, Modal, Segmented } from "@/ui";
import { TableTile, TableTiles } from "./tables";
import { act } from "./turns";

export const ORDER_TYPE_ICONS = { dine_in: Armchair, take_away: ShoppingBag, delivery: Bike };

interface Questions {
  types: OrderKind[];
  /** Empty when there is no table to choose. */
  seating: SeatingArea[];
  name: boolean;
  guests: boolean;
}

/** What has been decided before the dialog, as on a phone, where a table or a type is tapped. */
type Given = Partial<Pick<NewOrder, "orderType" | "tableId">>;

export function useNewOrder(brand: string | undefined): (given?: Given) => Promise<void> {
  const offered = useSetting(ordering.types);
  const defaultType = useSetting(ordering.defaultType);
  const asksName = useSetting(ordering.askCustomerName);
  const asksGuests = useSetting(ordering.askGuestCount);
  const seating = useSeating();

  return ({ orderType, tableId } = {}) =>
    act("new", async () => {
      const types = orderType ? [orderType] : offered;
      const dineIn = types.includes("dine_in");
      const questions = {
        types,
        seating: dineIn && !orderType ? seating : [],
        name: asksName && !tableId,
        guests: dineIn && asksGuests,
      };
      const start = { orderType: startingType(types, defaultType), tableId, brand };
      const asksAnything =
        types.length > 1 || questions.seating.length > 0 || questions.name || questions.guests;

      const order = asksAnything
        ? await ask<NewOrder>((answer) => (
            <NewOrderDialog questions={questions} start={start} answer={answer} />
          ))
        : start;
      if (order) await openOrder(order);
    });
}

interface NewOrderDialogProps {
  questions: Questions;
  start: NewOrder;
  answer(order?: NewOrder): void;
}

function NewOrderDialog({ questions, start, answer }: NewOrderDialogProps) {
  const t = useT("tessaron");
  const [draft, setDraft] = useState(start);
  const dineIn = draft.orderType === "dine_in";
  const atTable = dineIn && draft.tableId !== undefined;
  const asksGuests = dineIn && questions.guests;

  return (
    <Modal
      size={questions.seating.length > 0 ? "lg" : "md"}
      // Held at the top, so that the type's buttons stay under the finger as the questions change.
      className="top-[6vh] max-h-[88dvh] translate-y-0"
      title={t("order.new")}
      onClose={() => answer()}
      onSubmit={() => answer(draft)}
      footer={
        <Button type="submit" size="lg" variant={asksGuests ? "outline" : "default"}>
          {t("order.open")}
        </Button>
      }
    >
      {questions.types.length > 1 && (
        <Segmented
          aria-label={t("order.type")}
          className="w-full"
          options={questions.types.map((type) => ({
            value: type,
            label: t(`order_type.${type}`),
            icon: ORDER_TYPE_ICONS[type],
          }))}
          value={draft.orderType}
          onChange={(orderType) => setDraft({ ...draft, orderType })}
        />
      )}
      {dineIn && questions.seating.length > 0 && (
        <TableChoice
          seating={questions.seating}
          tableId={draft.tableId}
          onChange={(tableId) => setDraft({ ...draft, tableId })}
          onSeat={(tableId) => (asksGuests ? setDraft({ ...draft, tableId }) : answer({ ...draft, tableId }))}
          onResumed={() => answer()}
        />
      )}
      {questions.name && !atTable && (
        <Input
          limit={textLimits.commandText}
          aria-label={t("order.customer_name")}
          placeholder={t("order.customer_name")}
          value={draft.customerName ?? ""}
          onValueChange={(customerName) => setDraft({ ...draft, customerName })}
        />
      )}
      {asksGuests && (
        <Field label={t("order.how_many_guests")}>
          <GuestGrid onPick={(guestCount) => answer({ ...draft, guestCount })} />
        </Field>
      )}
    </Modal>
  );
}

interface TableChoiceProps {
  seating: SeatingArea[];
  tableId: string | undefined;
  onChange(tableId: string | undefined): void;
  /** On the floor map, a free table starts the order there and a taken one resumes its own. */
  onSeat(tableId: string): void;
  onResumed(): void;
}

function TableChoice({ seating, tableId, onChange, onSeat, onResumed }: TableChoiceProps) {
  const t = useT("tessaron.order");
  const openOrders = useNative(openOrdersQuery).data ?? [];
  const hasMap = useFilled(slots.tablePicker);
  const [onMap, setOnMap] = useState(false);

  function pickOnMap(pickedId: string) {
    setOnMap(false);
    const seated = openOrders.find((order) => order.tableId === pickedId);
    if (!seated) return onSeat(pickedId);
    showOrder(seated.id);
    onResumed();
  }

  return (
    <>
      <div className="-m-1 flex min-h-28 shrink flex-col gap-3 overflow-y-auto p-1">
        <TableTiles
          seating={seating}
          renderTable={(table) => (
            <TableTile
              key={table.id}
              table={table}
              orders={openOrders.filter((order) => order.tableId === table.id)}
              selected={table.id === tableId}
              onPress={() => onChange(table.id)}
            />
          )}
        />
      </div>
      <div className="flex shrink-0 gap-2">
        <Button
          variant={tableId ? "outline" : "secondary"}
          className="flex-1"
          aria-pressed={!tableId}
          onClick={() => onChange(undefined)}
        >
          {t("walk_in")}
        </Button>
        {hasMap && (
          <Button variant="outline" icon={MapIcon} onClick={() => setOnMap(true)}>
            {t("floor_map")}
          </Button>
        )}
      </div>
      {onMap && (
        <Slot
          of={slots.tablePicker}
          selectedId={tableId}
          onPick={pickOnMap}
          onClose={() => setOnMap(false)}
        />
      )}
    </>
  );
}
