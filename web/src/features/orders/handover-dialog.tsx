import { useState } from "react";
import { useMoney } from "@/domain/money";
import { orderName, orderPlace } from "@/domain/orders/describe";
import { openOrdersQuery } from "@/domain/orders/queries";
import { useSignedInStaff } from "@/domain/session";
import { staffQuery, useStaffName } from "@/domain/staff";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { CommandTextField } from "@/parts/command-text";
import {
  Button,
  Checkbox,
  CommandDialog,
  cn,
  EmptyState,
  ErrorState,
  Field,
  List,
  LoadingState,
  RadioCards,
  toast,
  typed,
} from "@/ui";
import { joined, orderSize } from "./words";

interface HandoverDialogProps {
  onDone(): void;
  onClose(): void;
  extraAction?: { label: string; run(): void };
}

/** Passes open orders on to another server. One's own are ticked to begin with. */
export function HandoverDialog({ onDone, onClose, extraAction }: HandoverDialogProps) {
  const t = useT("tessaron.handover");
  const myId = useSignedInStaff()?.id;
  const { data: orders, error, refetch } = useNative(openOrdersQuery);
  const colleagues = useNative(staffQuery).data?.filter(({ id, active }) => active && id !== myId) ?? [];
  const [ticks, setTicks] = useState<Record<string, boolean>>({});
  const [toStaffId, setToStaffId] = useState("");
  const [reason, setReason] = useState("");

  const isMine = (order: OrderListRow) => order.servedByStaffId === myId;
  const isTicked = (order: OrderListRow) => ticks[order.id] ?? isMine(order);
  const orderIds = orders?.filter(isTicked).map(({ id }) => id) ?? [];
  const receiver = colleagues.find(({ id }) => id === toStaffId);

  async function handOver() {
    const payload = { orderIds, toStaffId, reason: reason.trim() || undefined };
    const outcome = await submitWithApproval("order.transfer", payload, t("title"));
    if (outcome) toast.success(t("done", { count: orderIds.length, name: receiver?.name }));
    return outcome;
  }

  function choices() {
    if (!orders) return error ? <ErrorState title={t("load_failed")} onRetry={refetch} /> : <LoadingState />;
    if (orders.length === 0) return <EmptyState title={t("no_orders")} />;
    return [...orders.filter(isMine), ...orders.filter((order) => !isMine(order))].map((order) => (
      <OrderChoice
        key={order.id}
        order={order}
        mine={isMine(order)}
        checked={isTicked(order)}
        onChange={(checked) => setTicks({ ...ticks, [order.id]: checked })}
      />
    ));
  }

  return (
    <CommandDialog
      size="xl"
      title={t("title")}
      description={t("hint")}
      confirmLabel={t("confirm", { count: orderIds.length })}
      ready={orderIds.length > 0 && receiver !== undefined}
      submit={handOver}
      onDone={onDone}
      onClose={onClose}
      otherAction={
        extraAction && (
          <Button variant="ghost" className="me-auto" onClick={extraAction.run}>
            {extraAction.label}
          </Button>
        )
      }
    >
      <div className="grid items-start gap-5 sm:grid-cols-[3fr_2fr]">
        <List className="*:py-1.5">{choices()}</List>
        <div className="flex flex-col gap-4">
          <Field label={t("receiver")} hint={colleagues.length === 0 && t("no_colleagues")}>
            <RadioCards
              className="grid-cols-1 sm:grid-cols-1"
              value={toStaffId}
              onChange={setToStaffId}
              options={colleagues.map(({ id, name }) => ({ value: id, label: name }))}
            />
          </Field>
          <CommandTextField
            label={t("reason")}
            value={reason}
            onChange={setReason}
            placeholder={t("reason_placeholder")}
          />
        </div>
      </div>
    </CommandDialog>
  );
}

interface OrderChoiceProps {
  order: OrderListRow;
  mine: boolean;
  checked: boolean;
  onChange(checked: boolean): void;
}

function OrderChoice({ order, mine, ...box }: OrderChoiceProps) {
  const money = useMoney();
  const staffName = useStaffName();
  return (
    <div className={cn("flex items-center gap-3", !mine && !box.checked && "opacity-65")}>
      <Checkbox
        className="min-w-0 flex-1"
        label={joined(orderName(order), typed(orderPlace(order)))}
        hint={joined(orderSize(order), !mine && staffName(order.servedByStaffId))}
        {...box}
      />
      <span className="font-semibold tabular-nums">{money(order.totalMinor)}</span>
    </div>
  );
}
