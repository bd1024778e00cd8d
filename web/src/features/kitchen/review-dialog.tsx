import { useState } from "react";
import { dates } from "@/domain/dates";
import { deviceId } from "@/domain/device";
import { answerDeadline } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { KITCHEN_REJECT_WORDS } from "@/domain/external-order/reject-reasons";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { submitAs } from "@/domain/submit";
import { useT } from "@/i18n";
import { reload } from "@/native/query";
import { REASON_BUTTON } from "@/parts/order-board/reason-dialog";
import { Button, Modal, typed } from "@/ui";
import { CatalogMatch } from "./catalog-match";
import { CustomerNote } from "./customer-note";
import { decisionUnderWay } from "./external-order-rules";
import { INBOX_KEY, type IncomingProps } from "./incoming";
import { PlatformBadge, TestWarning, TimeLeft } from "./incoming-badges";
import { useListingPrep } from "./listing-prep";
import { OrderTotal } from "./order-total";

const REJECT_REASONS = ["out_of_stock", "too_busy", "closing_soon"] as const;

interface ReviewProps extends IncomingProps {
  onClose(): void;
}

export function ReviewDialog({ order, point, window, onClose }: ReviewProps) {
  const t = useT("tessaron.kds");
  const delivery = useT("tessaron.delivery");
  const all = useT();
  const money = useMoney();
  const [working, setWorking] = useState(false);
  const [failure, setFailure] = useState<string>();
  const [rejecting, setRejecting] = useState(false);
  const prepMinutes = useListingPrep(order);
  const deadline = answerDeadline(order, window);
  const platform = order.platformBrand?.name ?? platformLabel(order.platform);
  const wanted = order.scheduledFor ? dates().time(order.scheduledFor) : undefined;
  const pending = decisionUnderWay(order);
  const busy = working || pending;

  const decide = async (
    decision: { action: "accept"; prepTimeMinutes?: number } | { action: "reject"; reason: string },
  ) => {
    setWorking(true);
    setFailure(undefined);
    try {
      await submitAs({ staffId: "kds", deviceId: deviceId() }, "external_order.request_decision", {
        externalOrderId: order.id,
        decisionPoint: point,
        ...decision,
      });
      setRejecting(false);
    } catch (error) {
      setFailure(failureText(error));
    } finally {
      setWorking(false);
      await reload(INBOX_KEY);
    }
  };

  return (
    <Modal
      title={
        <span className="flex flex-wrap items-center gap-2">
          <PlatformBadge order={order} />
          <TestWarning order={order} />
          {order.displayCode && `#${order.displayCode}`}
        </span>
      }
      onClose={onClose}
      footer={
        <>
          <TimeLeft order={order} window={window} />
          {platformCapabilities(order.platform).canReject && (
            <Button variant="destructive" disabled={busy} onClick={() => setRejecting(true)}>
              {t("incoming_reject")}
            </Button>
          )}
          <Button
            busy={working}
            disabled={pending}
            onClick={() =>
              decide(wanted ? { action: "accept" } : { action: "accept", prepTimeMinutes: prepMinutes })
            }
          >
            {wanted
              ? t("incoming_accept_scheduled", { time: wanted })
              : t("incoming_accept", { minutes: prepMinutes })}
          </Button>
        </>
      }
    >
      <p className="font-semibold">
        {t(order.orderType === "delivery" ? "incoming_courier_line" : "incoming_pickup_line")}
        {" · "}
        {order.paymentType === "cash_on_delivery" ? (
          <span className="text-status-danger-fg">{t("incoming_cash")}</span>
        ) : (
          t("incoming_prepaid")
        )}
      </p>
      {wanted && (
        <p className="rounded-lg bg-status-info-surface px-3 py-2 font-bold text-status-info-fg">
          {t("incoming_scheduled", { time: wanted })}
        </p>
      )}
      {deadline?.source === "venue" && (
        <p className="text-caption text-fg-muted">
          {t("incoming_window_venue_hint", {
            platform,
            minutes: window.byPlatform[order.platform] ?? window.defaultMinutes,
          })}
        </p>
      )}
      {platformCapabilities(order.platform).closesStoreWhenUnaccepted && (
        <p className="text-caption text-fg-muted">{t("incoming_closes_hint", { platform })}</p>
      )}
      {order.decisionRequest?.error ? (
        <p className="text-status-danger-fg">{order.decisionRequest.error}</p>
      ) : (
        pending && <p className="text-status-info-fg">{delivery("decision_pending")}</p>
      )}
      {failure && <p className="text-status-danger-fg">{failure}</p>}
      {order.customerName && <p className="font-semibold">{typed(order.customerName)}</p>}
      {order.customerNote && <CustomerNote>{order.customerNote}</CustomerNote>}
      <ul className="divide-y divide-border">
        {order.items.map((item) => (
          <li key={item.externalId} className="py-1.5">
            <p className="flex gap-2">
              <span className="min-w-0 flex-1 font-semibold">
                {item.qty}× {item.name}
              </span>
              <span className="tabular-nums">{money(item.qty * item.unitPriceMinor)}</span>
            </p>
            {item.modifiers.map((modifier) => (
              <p key={modifier.name} className="text-caption">
                + {modifier.name}
                {modifier.priceDeltaMinor !== 0 && ` (${money(modifier.priceDeltaMinor)})`}
              </p>
            ))}
            <CatalogMatch brand={item.brand ?? order.brand} catalogItemId={item.catalogItemId} />
            {item.note && <p className="text-caption italic">— {item.note}</p>}
          </li>
        ))}
      </ul>
      <OrderTotal amount={money(order.totalMinor)} />
      {rejecting && (
        <Modal
          title={t("reject_title", { order: order.displayCode ? `#${order.displayCode}` : platform })}
          description={t("reject_warning")}
          onClose={() => setRejecting(false)}
        >
          {order.platform === "bolt" && (
            <p className="text-caption text-fg-muted">{delivery("bolt_rejection_notice")}</p>
          )}
          {failure && <p className="text-status-danger-fg">{failure}</p>}
          <div className="flex flex-col gap-2">
            {REJECT_REASONS.map((reason) => (
              <Button
                key={reason}
                variant="outline"
                size="lg"
                className={REASON_BUTTON}
                disabled={working}
                onClick={() => decide({ action: "reject", reason: KITCHEN_REJECT_WORDS[reason] })}
              >
                {t(`reject_reason_${reason}`)}
              </Button>
            ))}
            <Button variant="ghost" onClick={() => setRejecting(false)}>
              {all("common.cancel")}
            </Button>
          </div>
        </Modal>
      )}
    </Modal>
  );
}
