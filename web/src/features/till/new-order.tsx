// Starting an order, with as few questions as the venue allows.

import { Armchair, Bike, Map as MapIcon, ShoppingBag } from "lucide-react";
import { useState } from "react";
import { fieldOf } from "@/domain/binding";
import { fieldRefusal, rejectionText } from "@/domain/failures";
import { type SeatingArea, useSeating } from "@/domain/floor";
import { useFilled } from "@/domain/offers";
import { openOrdersQuery } from "@/domain/orders/queries";
import { ordering, startingType } from "@/domain/orders/settings";
import { type NewOrder, openOrder, showOrder } from "@/domain/orders/till";
import { useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { type OrderKind, textLimits } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { GuestGrid } from "@/parts/orders/guest-grid";
import { Slot } from "@/parts/slot";
import { ask, Banner, Button, Field, Input, Modal, Segmented, useSingleFlight } from "@/ui";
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

      if (!asksAnything) await openOrder(start);
      else
        await ask<NewOrder>((answer) => (
          <NewOrderDialog questions={questions} start={start} answer={answer} />
        ));
    });
}

interface NewOrderDialogProps {
  questions: Questions;
  start: NewOrder;
  /** Called with the order once it is open, or with nothing when the dialog is left. */
  answer(order?: NewOrder): void;
}

/** The dialog's own fields, by the key of "order.open" that each one fills. */
type Asked = "tabName" | "guestCount" | "tableId";

/** Why the order was not opened: beside the field that it is about, else at the foot of the dialog. */
interface Refusal {
  field?: Asked;
  title: string;
  detail?: string;
}

function NewOrderDialog({ questions, start, answer }: NewOrderDialogProps) {
  const t = useT("tessaron");
  const [draft, setDraft] = useState(start);
  const [refusal, setRefusal] = useState<Refusal>();
  const { run, running } = useSingleFlight();
  const dineIn = draft.orderType === "dine_in";
  const atTable = dineIn && draft.tableId !== undefined;
  const asksGuests = dineIn && questions.guests;
  const choosesTable = dineIn && questions.seating.length > 0;
  const asksName = questions.name && !atTable;
  const shown: Record<Asked, boolean> = { tabName: asksName, guestCount: asksGuests, tableId: choosesTable };

  function change(patch: Partial<NewOrder>) {
    setDraft({ ...draft, ...patch });
    setRefusal(undefined);
  }

  // The dialog stays as it was typed until the order is open, and a refusal is told inside it.
  const open = (order: NewOrder) =>
    run("open", async () => {
      setRefusal(undefined);
      const opened = await openOrder(order, {
        onRefused(rejection) {
          const ofField = fieldRefusal(rejection);
          const field = ofField && Object.hasOwn(shown, ofField.field) ? (ofField.field as Asked) : undefined;
          if (field && shown[field]) setRefusal({ field, title: ofField?.text ?? "" });
          else setRefusal(rejectionText(rejection));
          return true;
        },
      });
      if (opened) answer(order);
    });

  const busy = running !== undefined;
  const besideField = (field: Asked) => (refusal?.field === field ? refusal.title : undefined);

  return (
    <Modal
      size={questions.seating.length > 0 ? "lg" : "md"}
      title={t("order.new")}
      onClose={() => busy || answer()}
      onSubmit={() => open(draft)}
      footer={
        <Button type="submit" size="lg" variant={asksGuests ? "outline" : "default"} busy={busy}>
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
          {...fieldOf(draft, change, "orderType")}
        />
      )}
      {choosesTable && (
        <TableChoice
          seating={questions.seating}
          tableId={draft.tableId}
          error={besideField("tableId")}
          onChange={(tableId) => change({ tableId })}
          onSeat={(tableId) => (asksGuests ? change({ tableId }) : open({ ...draft, tableId }))}
          onResumed={() => answer()}
        />
      )}
      {asksName && (
        <div className="flex flex-col gap-1.5">
          <Input
            limit={textLimits.commandText}
            aria-label={t("order.customer_name")}
            placeholder={t("order.customer_name")}
            aria-invalid={besideField("tabName") ? true : undefined}
            aria-describedby={besideField("tabName") ? NAME_ERROR_ID : undefined}
            value={draft.customerName ?? ""}
            onValueChange={(customerName) => change({ customerName })}
          />
          <FieldError id={NAME_ERROR_ID}>{besideField("tabName")}</FieldError>
        </div>
      )}
      {asksGuests && (
        <Field label={t("order.how_many_guests")} error={besideField("guestCount")}>
          <GuestGrid
            onPick={(guestCount) => {
              setDraft({ ...draft, guestCount });
              open({ ...draft, guestCount });
            }}
          />
        </Field>
      )}
      {refusal && !refusal.field && (
        <Banner tone="danger" title={refusal.title}>
          {refusal.detail}
        </Banner>
      )}
    </Modal>
  );
}

const NAME_ERROR_ID = "new-order-name-error";

function FieldError({ id, children }: { id?: string; children: string | undefined }) {
  if (!children) return null;
  return (
    <p id={id} role="alert" className="text-caption text-status-danger-fg">
      {children}
    </p>
  );
}

interface TableChoiceProps {
  seating: SeatingArea[];
  tableId: string | undefined;
  /** Why the order could not be opened at that table. */
  error?: string;
  onChange(tableId: string | undefined): void;
  /** On the floor map, a free table starts the order there and a taken one resumes its own. */
  onSeat(tableId: string): void;
  onResumed(): void;
}

function TableChoice({ seating, tableId, error, onChange, onSeat, onResumed }: TableChoiceProps) {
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
      <div className="-m-1 flex min-h-24 shrink flex-col gap-3 overflow-y-auto p-1">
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
      <FieldError>{error}</FieldError>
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
