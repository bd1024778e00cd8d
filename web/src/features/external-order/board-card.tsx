// One platform order on the board: the order card with this venue's actions and panels around it.

import { useState } from "react";
import { useNavigate } from "react-router";
import { messageOf } from "@/base/errors";
import { useDates, useNow } from "@/domain/dates";
import { useIsMaster } from "@/domain/device";
import { type BoardOrder, boardOrder, boardState, paidAtCounter } from "@/domain/external-order/board-order";
import type { AcceptWindow } from "@/domain/external-order/intake-config";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { useMoney } from "@/domain/money";
import { showOrder } from "@/domain/orders/till";
import { ORDERS_PATH } from "@/domain/paths";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { AcceptDialog } from "@/parts/order-board/accept-dialog";
import { OrderDetailsDialog } from "@/parts/order-board/details-dialog";
import { type NextState, OrderCard } from "@/parts/order-board/order-card";
import { basketValues, NO_PACKING } from "@/parts/order-board/packing";
import { RejectDialog } from "@/parts/order-board/reject-dialog";
import { Slot } from "@/parts/slot";
import { Banner, Button, confirm, toast } from "@/ui";
import {
  ActionFailure,
  accept,
  almostReady,
  claim,
  markDelivered,
  markOutForDelivery,
  markPickedUp,
  markReady,
  notCollected,
  reject,
  removeDisowned,
  saysDisowned,
} from "./actions";
import { kitchenStartMs } from "./board-rules";
import { CancelPanel } from "./cancel-panel";
import { platformName } from "./intake-watcher";
import { KitchenProgress } from "./kitchen-progress";
import { usePackerElsewhere } from "./packer";
import { PackingPanel } from "./packing-panel";

export interface CardContext {
  window: AcceptWindow;
  currency: string;
  /** The venue sells only packed goods on the platforms. */
  venueKind: "store" | "restaurant" | "mixed" | undefined;
  kindOf(row: ExternalOrderView): "store" | "restaurant" | undefined;
  venueNameOf(row: ExternalOrderView): string | undefined;
  /** The prep time this terminal suggests on Accept. */
  suggestedPrep(row: ExternalOrderView): number | undefined;
  defaultPrepMinutes: number;
  notCollectedMinutes: number;
  /** A catalog item's barcode, for the packer's scan. */
  gtinOf(catalogItemId: string, brand: string): string | undefined;
}

type CardDialog = "accept" | "reject" | "details" | "bag" | "packing";

/**
 * The dialog open over each order's card. An order that moves to another lane is drawn by a new card, so the
 * dialog is kept beside the cards rather than in one: it stays open under the person's hand when the order is
 * accepted or marked ready meanwhile.
 */
const openDialogs = new Map<string, CardDialog>();

function useCardDialog(rowId: string) {
  const [dialog, setShown] = useState(() => openDialogs.get(rowId));
  const setDialog = (next: CardDialog | undefined) => {
    if (next) openDialogs.set(rowId, next);
    else openDialogs.delete(rowId);
    setShown(next);
  };
  return [dialog, setDialog] as const;
}

export function BoardCard({ row, context }: { row: ExternalOrderView; context: CardContext }) {
  const t = useT("tessaron.delivery");
  const money = useMoney();
  const dates = useDates();
  const master = useIsMaster();
  const navigate = useNavigate();
  const nowMs = useNow(30_000);
  const [busy, setBusy] = useState<"accept" | "reject" | "status">();
  const [failure, setFailure] = useState<ActionFailure>();
  const [dialog, setDialog] = useCardDialog(row.id);
  const order: BoardOrder = boardOrder(row, context);
  const kind = context.kindOf(row);
  const store = kind === "store";
  const capabilities = platformCapabilities(row.platform);
  const picking = row.picking ?? NO_PACKING;
  const requestError = row.decisionRequest?.error ?? undefined;
  const disowned = failure?.disowned === true || (requestError !== undefined && saysDisowned(requestError));
  const code = row.displayCode ? `#${row.displayCode}` : `#${row.id}`;
  const packer = usePackerElsewhere(row);

  const act = async (what: "accept" | "reject" | "status", work: () => Promise<void>) => {
    setBusy(what);
    setFailure(undefined);
    try {
      await work();
    } catch (error) {
      setFailure(error instanceof ActionFailure ? error : new ActionFailure(String(error)));
    } finally {
      setBusy(undefined);
    }
  };

  // Without minutes, a platform that takes a prep time asks for one first; the dialog's ASAP sends none.
  const onAccept = (_: string, minutes?: number) => {
    if (minutes === undefined && capabilities.prepTimeOnAccept && !order.isPreOrder && dialog !== "accept") {
      setDialog("accept");
      return;
    }
    setDialog(undefined);
    void act("accept", () => accept(row, minutes));
  };

  const onSetStatus = (_: string, state: NextState) => {
    if (state === "ready" && packer) {
      setFailure(new ActionFailure(t("packed_elsewhere", packer)));
      return;
    }
    if (state === "ready")
      return void act("status", () => markReady(row, { store, paidAtCounter: paidAtCounter(row) }));
    if (state === "completed") {
      return void act("status", async () => {
        await markDelivered(row);
        toast.success(t("delivered_done", { order: code }));
      });
    }
    // Handed over.
    if (paidAtCounter(row) && row.localOrderId) {
      showOrder(row.localOrderId, { paying: true });
      navigate("/");
      return;
    }
    if (!master) {
      setFailure(new ActionFailure(t("ready_off_master")));
      return;
    }
    if (row.deliveredBy === "venue") return void act("status", () => markOutForDelivery(row));
    void act("status", async () => {
      await markPickedUp(row);
      toast.success(t("collected_done", { order: code }));
    });
  };

  const state = boardState(row);
  // A decision on its way to the platform holds the card's actions until it is settled.
  const deciding =
    row.status === "pending" && row.decisionRequest && !row.decisionRequest.error
      ? row.decisionRequest.action === "reject"
        ? "reject"
        : "accept"
      : undefined;
  const busyAction = busy ?? deciding;
  const { ordered, bag } = basketValues(order, picking);
  const basketLabel =
    ordered === bag ? t("bag", { bag: money(bag) }) : t("bag_was", { bag: money(bag), was: money(ordered) });
  const start = kitchenStartMs(row, context.defaultPrepMinutes);
  const scheduledNotice =
    row.status === "accepted" && start !== undefined && start > nowMs && row.scheduledFor ? (
      <p className="font-semibold text-status-info-fg">
        📅 {t("scheduled_line", { time: dates.time(row.scheduledFor) })} ·{" "}
        {t("kitchen_starts", { time: dates.time(new Date(start).toISOString()) })}
      </p>
    ) : undefined;
  const readyForMinutes = (nowMs - Date.parse(row.updatedAt)) / 60_000;
  const offerNotCollected =
    master &&
    state === "ready" &&
    order.fulfillment === "customer_pickup" &&
    readyForMinutes >= context.notCollectedMinutes;

  return (
    <>
      <OrderCard
        order={order}
        presentation="board"
        capabilities={{
          canReject: capabilities.canReject,
          hasAcceptTimeout: capabilities.hasAcceptTimeout,
          ...(capabilities.prepTimeOnAccept && { prepTimeOnAccept: capabilities.prepTimeOnAccept }),
          ...(capabilities.pickupHandoverIsOurs !== undefined && {
            pickupHandoverIsOurs: capabilities.pickupHandoverIsOurs,
          }),
        }}
        venueName={context.venueNameOf(row)}
        {...(kind && { kind })}
        packing={picking}
        {...(packer && { packedElsewhere: t("being_picked", packer) })}
        onTakeOverPicking={() => void act("status", () => claim(row, true))}
        collectedLabel={paidAtCounter(row) ? t("handover_and_pay") : t("handed_over")}
        canMarkDelivered={master}
        onAccept={onAccept}
        onReject={() => setDialog("reject")}
        onSetStatus={onSetStatus}
        onOpenDetails={() => setDialog("details")}
        onOpenPacking={() => setDialog("packing")}
        {...(busyAction && { busyAction })}
        {...(failure && !disowned && { actionError: failure.message })}
        headerActions={
          row.localOrderId && (
            <>
              <CancelPanel row={row} headerOnly />
              <Button
                size="sm"
                variant="ghost"
                onClick={() => navigate(`${ORDERS_PATH}?order=${row.localOrderId}`)}
              >
                {t("pos_order")}
              </Button>
              <Button size="sm" variant="ghost" onClick={() => setDialog("bag")}>
                {t("bag_slip")}
              </Button>
            </>
          )
        }
        notices={
          <>
            {store && context.venueKind !== "store" && (
              <p className="font-bold text-status-info-fg">{t("store_order")}</p>
            )}
            {row.remake && (
              <p className="font-semibold text-status-warn-fg">
                ↻{" "}
                {row.remake.fault === "venue"
                  ? t("remake_ours", { platform: platformName(row) })
                  : t("remake")}
              </p>
            )}
            {row.status === "pending" && row.decisionRequest && (
              <p className={requestError ? "text-status-danger-fg" : "text-status-info-fg"}>
                {requestError ?? t("decision_pending")}
              </p>
            )}
            {scheduledNotice}
            {row.platform === "bolt" && row.status === "rejected" && (
              <p className="text-caption text-fg-muted">{t("bolt_board_notice")}</p>
            )}
          </>
        }
      >
        {row.status === "accepted" && !store && row.localOrderId && (
          <KitchenProgress localOrderId={row.localOrderId} />
        )}
        {store && <p className="font-semibold tabular-nums">{basketLabel}</p>}
        {row.pickedDeltaMinor !== null && row.pickedDeltaMinor !== 0 && (
          <p className="text-caption">
            {t("refund_after_packing", { amount: money(Math.abs(row.pickedDeltaMinor)), bag: money(bag) })}
          </p>
        )}
        {row.deliveredBy === "venue" && row.deliveryAddress && (
          <p className="whitespace-pre-line text-caption">
            📍{" "}
            {row.deliveryAddress.formatted ??
              [row.deliveryAddress.street, row.deliveryAddress.line2].filter(Boolean).join(", ")}
          </p>
        )}
        {state === "ready" && paidAtCounter(row) && <p className="text-caption">{t("pays_at_counter")}</p>}
        {row.status === "accepted" && state === "in_preparation" && capabilities.supportsReadySoon && (
          <AlmostReadyPanel row={row} />
        )}
        <CancelPanel row={row} />
        {offerNotCollected && (
          <div className="flex flex-wrap items-center gap-2 rounded-lg bg-status-warn-surface p-2">
            <p className="flex-1 text-caption">
              {t("not_collected_hint", { minutes: context.notCollectedMinutes })}
            </p>
            <Button
              size="sm"
              variant="outline"
              onClick={async () => {
                const sure = await confirm({
                  title: t("not_collected"),
                  confirmLabel:
                    row.paymentType === "cash_on_delivery"
                      ? t("not_collected_void")
                      : t("not_collected_close"),
                  destructive: true,
                });
                if (sure) void act("status", () => notCollected(row));
              }}
            >
              {t("not_collected")}
            </Button>
          </div>
        )}
        {disowned && (
          <Banner tone="danger" title={t("disowned")}>
            {master && (
              <div className="flex flex-col gap-1">
                <Button
                  size="sm"
                  variant="destructive"
                  onClick={() => void act("status", () => removeDisowned(row))}
                >
                  {t("remove_from_board")}
                </Button>
                <p className="text-caption">{t("remove_hint")}</p>
              </div>
            )}
          </Banner>
        )}
      </OrderCard>

      {dialog === "accept" && (
        <AcceptDialog
          maxMinutes={capabilities.prepTimeOnAccept?.maxMinutes ?? null}
          suggested={context.suggestedPrep(row)}
          onAccept={(minutes) => onAccept(row.id, minutes ?? undefined)}
          onClose={() => setDialog(undefined)}
        />
      )}
      {dialog === "reject" && (
        <RejectDialog
          code={code}
          {...(row.platform === "bolt" && {
            extra: <p className="text-caption">{t("bolt_board_notice")}</p>,
          })}
          onReject={(reason) => {
            setDialog(undefined);
            void act("reject", () => reject(row, reason));
          }}
          onClose={() => setDialog(undefined)}
        />
      )}
      {dialog === "details" && (
        <OrderDetailsDialog
          order={order}
          store={store}
          venueName={context.venueNameOf(row)}
          feesMinor={row.feesMinor}
          onClose={() => setDialog(undefined)}
        />
      )}
      {dialog === "bag" && row.localOrderId && (
        <Slot of={slots.receiptDialog} orderId={row.localOrderId} onClose={() => setDialog(undefined)} />
      )}
      {dialog === "packing" && <PackingPanel row={row} order={order} onClose={() => setDialog(undefined)} />}
    </>
  );
}

function AlmostReadyPanel({ row }: { row: ExternalOrderView }) {
  const t = useT("tessaron.delivery");
  const dates = useDates();
  const [working, setWorking] = useState(false);
  const [failure, setFailure] = useState<string>();
  const request = row.readySoon;
  if (request?.sentAt)
    return (
      <p className="text-caption text-fg-muted">
        {t("ready_soon_sent", { time: dates.time(request.sentAt) })}
      </p>
    );
  const open = request !== null && request !== undefined && !request.error;
  return (
    <div className="flex flex-col gap-1 rounded-lg bg-fg/5 p-2">
      <p className="text-caption">{t("ready_soon_hint")}</p>
      {(failure ?? request?.error) && (
        <p className="text-caption text-status-danger-fg">{failure ?? request?.error}</p>
      )}
      <Button
        size="sm"
        variant="outline"
        className="self-start"
        disabled={working || open}
        onClick={async () => {
          setWorking(true);
          setFailure(undefined);
          try {
            await almostReady(row);
          } catch (error) {
            setFailure(messageOf(error));
          } finally {
            setWorking(false);
          }
        }}
      >
        {working || open ? t("working") : t("ready_soon_button")}
      </Button>
    </div>
  );
}
