import { Store, TriangleAlert } from "lucide-react";
import { useEffect, useEffectEvent, useMemo, useRef, useState } from "react";
import { sound } from "@/domain/chimes";
import { dates, useNow } from "@/domain/dates";
import { deviceId } from "@/domain/device";
import { type AcceptWindow, readAcceptWindow } from "@/domain/external-order/intake-config";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { getSetting, useSetting, useStoredText } from "@/domain/settings";
import { type DecisionPoint, isDecisionPoint, useDecisionPoint } from "@/domain/stations";
import { submitAs } from "@/domain/submit";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ExternalOrderView } from "@/native/bindings.gen";
import { reload, useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { Badge, Button, cn, Modal, typed } from "@/ui";
import { CatalogMatch } from "./catalog-match";
import { CustomerNote } from "./customer-note";
import { platformLabel } from "./describe";
import {
  answerDeadline,
  canReject,
  closesStoreWhenUnaccepted,
  decisionUnderWay,
  dueReminder,
  intakeChime,
  minutesAndSeconds,
  REMINDER_CHECK_MS,
} from "./external-order-rules";
import { useListingPrep } from "./listing-prep";
import { intakeChimes, listingTypes } from "./settings";

const INBOX_KEY = ["kitchenInbox"] as const;

const inboxQuery = {
  key: INBOX_KEY,
  // Only the orders still waiting: the handled ones of every past day stay where they are.
  read: () => unwrap(commands.listExternalOrders(false)),
  reloadOn: () => true,
} as const;

const REJECT_REASONS = ["out_of_stock", "too_busy", "closing_soon"] as const;
/** The platform is told why in English, whatever the screen's language. */
const REJECT_WORDS: Record<(typeof REJECT_REASONS)[number], string> = {
  out_of_stock: "Out of stock",
  too_busy: "Too busy right now",
  closing_soon: "Closing soon",
};

function useAcceptWindow(): AcceptWindow {
  const defaultText = useStoredText(venueSettings.intakeAcceptWindowMinutes);
  const byPlatformText = useStoredText(venueSettings.intakeAcceptWindowByPlatform);
  return useMemo(() => readAcceptWindow(defaultText, byPlatformText), [defaultText, byPlatformText]);
}

function isStoreListing(order: ExternalOrderView): boolean {
  return getSetting(listingTypes)[order.bridgeVenueId ?? ""]?.[order.platform] === "store";
}

/** The platform orders waiting for this screen's answer, when the venue lets this screen give it. */
export function IncomingOrders({ station }: { station: string | undefined }) {
  const point = useDecisionPoint();
  if (!isDecisionPoint(point, station)) return null;
  return <Inbox point={point} />;
}

function Inbox({ point }: { point: DecisionPoint }) {
  const t = useT("tessaron.kds");
  const window = useAcceptWindow();
  const inbox = useNative(inboxQuery);
  const waiting = (inbox.data ?? []).filter((order) => order.status === "pending");
  useIntakeSounds(waiting, window);
  if (waiting.length === 0) return null;
  return (
    <section
      aria-label={t("incoming_title")}
      className="flex shrink-0 flex-col gap-2 border-status-info-border border-b-2 bg-status-info-surface px-4 py-2"
    >
      <h2 className="font-extrabold text-status-info-fg text-title">{t("incoming_title")}</h2>
      <ul className="flex flex-wrap gap-2">
        {waiting.map((order) => (
          <IncomingCard key={order.id} order={order} point={point} window={window} />
        ))}
      </ul>
    </section>
  );
}

/** A chime for each new order, and reminders while any waits: more often once a deadline has passed. */
function useIntakeSounds(waiting: ExternalOrderView[], window: AcceptWindow) {
  const known = useRef<Set<string>>(undefined);
  const lastReminder = useRef(Date.now());
  const chimes = useSetting(intakeChimes);
  const ids = waiting.map(({ id }) => id).join();

  const greet = useEffectEvent(() => {
    const before = known.current;
    known.current = new Set(waiting.map(({ id }) => id));
    const arrived = before ? waiting.filter(({ id }) => !before.has(id)) : [];
    if (arrived.length === 0) return;
    sound(intakeChime(chimes, arrived.some(isStoreListing) ? "newStoreOrder" : "newOrder"));
    lastReminder.current = Date.now();
  });
  const remind = useEffectEvent(() => {
    const due = dueReminder(waiting, window, Date.now(), lastReminder.current);
    if (!due) return;
    lastReminder.current = Date.now();
    sound(intakeChime(chimes, due));
  });

  // biome-ignore lint/correctness/useExhaustiveDependencies: the orders waiting are what the greeting follows
  useEffect(() => greet(), [ids]);
  useEffect(() => {
    const timer = setInterval(remind, REMINDER_CHECK_MS);
    return () => clearInterval(timer);
  }, []);
}

function PlatformBadge({ order }: { order: ExternalOrderView }) {
  return (
    <Badge tone="info" icon={isStoreListing(order) ? Store : undefined}>
      {order.platformBrand?.name ?? platformLabel(order.platform)}
    </Badge>
  );
}

function TestWarning({ order }: { order: ExternalOrderView }) {
  const t = useT("tessaron.delivery");
  if (!order.isTest) return null;
  return (
    <Badge tone="danger" icon={TriangleAlert}>
      {t("test_order")}
    </Badge>
  );
}

function TimeLeft({ order, window }: { order: ExternalOrderView; window: AcceptWindow }) {
  const t = useT("tessaron.kds");
  const nowMs = useNow(1_000);
  const deadline = answerDeadline(order, window);
  if (!deadline) return null;
  const venue = deadline.source === "venue";
  const passed = deadline.atMs <= nowMs;
  const time = minutesAndSeconds(deadline.atMs - nowMs);
  const key = passed
    ? venue
      ? "incoming_overdue_venue"
      : "incoming_overdue"
    : venue
      ? "incoming_deadline_venue"
      : "incoming_deadline";
  return (
    <span className={cn("font-bold tabular-nums", passed && "text-status-danger-fg")}>
      {t(key, { time })}
    </span>
  );
}

interface IncomingProps {
  order: ExternalOrderView;
  point: DecisionPoint;
  window: AcceptWindow;
}

function IncomingCard({ order, point, window }: IncomingProps) {
  const t = useT("tessaron.kds");
  const money = useMoney();
  const brands = useSetting(venue.brands);
  const language = useLanguage();
  const [reviewing, setReviewing] = useState(false);
  return (
    <li className="flex w-80 flex-col gap-1.5 rounded-xl border-2 border-status-info-border bg-surface p-3">
      <div className="flex flex-wrap items-center gap-2">
        <PlatformBadge order={order} />
        <TestWarning order={order} />
        {order.displayCode && <span className="font-extrabold text-title">#{order.displayCode}</span>}
        <span className="ms-auto font-bold tabular-nums">{money(order.totalMinor)}</span>
      </div>
      {order.brand && (
        <p className="text-caption text-fg-muted">{brandName(brands, order.brand, language)}</p>
      )}
      {order.customerName && <p className="font-semibold">{typed(order.customerName)}</p>}
      <ul className="text-body">
        {order.items.map((item) => (
          <li key={item.externalId}>
            {item.qty}× {item.name}
          </li>
        ))}
      </ul>
      {order.customerNote && <CustomerNote className="text-caption">{order.customerNote}</CustomerNote>}
      <div className="mt-auto flex items-center gap-2 pt-1">
        <TimeLeft order={order} window={window} />
        <Button className="ms-auto" onClick={() => setReviewing(true)}>
          {t("incoming_review")}
        </Button>
      </div>
      {reviewing && (
        <ReviewDialog order={order} point={point} window={window} onClose={() => setReviewing(false)} />
      )}
    </li>
  );
}

interface ReviewProps extends IncomingProps {
  onClose(): void;
}

function ReviewDialog({ order, point, window, onClose }: ReviewProps) {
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
          {canReject(order.platform) && (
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
      {closesStoreWhenUnaccepted(order.platform) && (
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
      <p className="flex justify-between border-t pt-2 font-bold text-title">
        <span>{t("incoming_total")}</span>
        <span className="tabular-nums">{money(order.totalMinor)}</span>
      </p>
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
                disabled={working}
                onClick={() => decide({ action: "reject", reason: REJECT_WORDS[reason] })}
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
