// The guest screen's state machine: which screen shows, its timers, and the confirm.

import { type ReactNode, useCallback, useEffect, useEffectEvent, useMemo, useRef, useState } from "react";
import { sleep } from "@/base/sleep";
import { weekdayOf } from "@/domain/calendar";
import type { KioskLook, KioskPhase } from "@/domain/kiosk-skin";
import { resolveText } from "@/domain/localized";
import { useT } from "@/i18n";
import type { OrderKind, OrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { cn } from "@/ui";
import { packagingLines } from "../menu/basket";
import { Layer } from "../menu/item-sheet";
import { MenuScreen } from "../menu/menu-screen";
import type { ConfirmInput, ConfirmResult } from "./confirm";
import { KioskFrame } from "./frame";
import { type GuestState, useGuest, useGuestActions, useGuestNow } from "./guest-store";
import { isKioskOpen, nextKioskOpening, type WeekMoment } from "./hours";
import type { KioskData } from "./kiosk-data";
import {
  attractLine,
  ClosedScreen,
  CounterScreen,
  GUEST_PRIMARY,
  IdleScreen,
  NumberScreen,
  OrderTypeScreen,
  RefusedScreen,
  useAfter,
} from "./screens";

/** What the screen asks of the world beyond it; a preview and the floor check give their own. */
export interface GuestPorts {
  confirm(input: ConfirmInput): Promise<ConfirmResult>;
  /** Prints the number slip here; false without a printer of this kiosk's own. */
  printSlip(orderNumber: string): Promise<boolean>;
  readOrder(orderId: string): Promise<OrderView | null>;
  priceList: ConfirmInput["priceList"];
}

export interface GuestScreenProps {
  /** Undefined until read. */
  data: KioskData | undefined;
  /** Whether the LAN state allows trading; undefined until known. */
  linked: boolean | undefined;
  paused: boolean;
  look: KioskLook;
  percent: number;
  /** The weekday of the business date and this device's minute of the day; undefined before it is known. */
  moment: WeekMoment | undefined;
  ports: GuestPorts;
  /** Draws the end of a confirm in place of the number screen, as a preview does. */
  placedScreen?: (reset: () => void) => ReactNode;
  onPointerDownCapture?(event: React.PointerEvent): void;
}

const COUNTER_SECONDS = 15;
const NUMBER_SECONDS = 20;
const ORDER_READS = 20;
const ORDER_READ_MS = 250;

/** The kinds of order this kiosk sells, in their canonical order. */
function kindsOf(data: KioskData | undefined): OrderKind[] {
  return data?.config?.orderTypes.filter((kind) => kind === "dine_in" || kind === "take_away") ?? [];
}

export function GuestScreen(props: GuestScreenProps) {
  const { data, linked, paused, look, percent, moment, ports, placedScreen, onPointerDownCapture } = props;
  const t = useT("tessaron.kiosk");
  const state = useGuest((guest) => guest.state);
  const language = useGuest((guest) => guest.language);
  const orderKind = useGuest((guest) => guest.orderKind);
  const actions = useGuestActions();
  const guestNow = useGuestNow();
  const config = data?.config;
  const kinds = kindsOf(data);
  const base = data?.languages[0] ?? "en-US";
  const firstLanguage =
    config?.firstLanguage && data?.languages.includes(config.firstLanguage) ? config.firstLanguage : base;
  const shownLanguage = language ?? firstLanguage;
  const localize = useCallback(
    (text: Record<string, string> | string | undefined) => resolveText(text, shownLanguage, base),
    [shownLanguage, base],
  );

  const canTrade = Boolean(
    data && config && linked && config.enabled && kinds.length > 0 && data.menu && !paused,
  );
  const openNow = !moment || !config || isKioskOpen(config.hours, moment);

  // A pause sends the guest back to the start; the counter screen shows while it lasts.
  useEffect(() => {
    if (paused) actions.paused();
  }, [paused, actions]);

  // Lines whose item left the catalog are dropped.
  useEffect(() => {
    if (data) actions.keepLines(({ brand, itemId }) => Boolean(data.find(brand, itemId)));
  }, [data, actions]);

  // With one kind the question is never asked.
  useEffect(() => {
    if (state.kind === "ordering" && !orderKind && kinds.length === 1) actions.chooseKind(kinds[0]);
  }, [state.kind, orderKind, kinds, actions]);

  const confirm = async () => {
    const guest = guestNow();
    if (!data || !config || guest.confirming || guest.basket.length === 0 || !guest.orderKind || !linked)
      return;
    actions.setConfirming(true);
    const packaging =
      guest.orderKind === "take_away" && data.packaging ? packagingLines(guest.basket, data.find) : [];
    const result = await ports
      .confirm({
        basket: guest.basket,
        orderKind: guest.orderKind,
        find: data.find,
        packaging,
        sendAtConfirm: config.sendAtConfirm,
        priceList: ports.priceList,
      })
      .catch((error): ConfirmResult => {
        logger.warn("kiosk: confirm refused", error);
        return { kind: "counter" };
      });
    actions.setConfirming(false);
    if (result.kind !== "placed") {
      actions.closeLayer();
      actions.showState(
        result.kind === "counter" ? { kind: "counter" } : { kind: "refused", cause: result.cause },
      );
      return;
    }
    actions.placed({ ...result, printed: undefined });
    if (result.orderNumber !== null) {
      ports.printSlip(String(result.orderNumber)).then(
        (printed) => actions.slipPrinted(result.orderId, printed),
        (error) => {
          logger.warn("kiosk: slip did not print", error);
          actions.slipPrinted(result.orderId, false);
        },
      );
    }
  };

  const { phase, body } = ((): { phase: KioskPhase; body: ReactNode } => {
    if (!data || linked === undefined) return { phase: "idle", body: null };
    if (state.kind === "placed") {
      return {
        phase: "placed",
        body: placedScreen ? (
          placedScreen(actions.reset)
        ) : (
          <Placed state={state} ports={ports} onDone={actions.reset} />
        ),
      };
    }
    if (canTrade && state.kind === "idle" && !openNow && config && moment) {
      return {
        phase: "closed",
        body: (
          <ClosedScreen
            look={look}
            idleImage={config.idleImage}
            opening={nextKioskOpening(config.hours, moment)}
          />
        ),
      };
    }
    if (!canTrade || state.kind === "counter") {
      return {
        phase: "counter",
        body: <Counter returns={state.kind === "counter"} onReturn={actions.reset} />,
      };
    }
    if (state.kind === "idle") {
      const line = attractLine(config?.attractText ?? {}, shownLanguage, base, t("attract"));
      return {
        phase: "idle",
        body: (
          <IdleScreen
            look={look}
            idleImage={config?.idleImage}
            line={line}
            languages={data.languages}
            onStart={actions.start}
          />
        ),
      };
    }
    if (state.kind === "refused") {
      return {
        phase: "refused",
        body: <RefusedScreen cause={state.cause} onBack={() => actions.showState({ kind: "ordering" })} />,
      };
    }
    if (!orderKind) {
      return {
        phase: "order-type",
        body: kinds.length > 1 ? <OrderTypeScreen onChoose={actions.chooseKind} /> : null,
      };
    }
    return {
      phase: "catalog",
      body: config && (
        <MenuScreen
          data={{ ...data, config }}
          look={look}
          now={moment ?? { weekday: 0, minute: 0 }}
          localize={localize}
          kinds={kinds}
          onConfirm={() => void confirm()}
        />
      ),
    };
  })();

  const watching = state.kind === "ordering" || state.kind === "refused";
  return (
    <KioskFrame phase={phase} look={look} percent={percent} onPointerDownCapture={onPointerDownCapture}>
      {body}
      {watching && config && (
        <Inactivity idleSeconds={config.idleSeconds} warning={config.idleWarning} onTimeout={actions.reset} />
      )}
    </KioskFrame>
  );
}

function Counter({ returns, onReturn }: { returns: boolean; onReturn(): void }) {
  useAfter(COUNTER_SECONDS * 1000, returns, () => returns && onReturn());
  return <CounterScreen />;
}

type PlacedState = Extract<GuestState, { kind: "placed" }>;

/** Waits for the order to show every line it was sent, so that what is to pay is all of it. */
function Placed({ state, ports, onDone }: { state: PlacedState; ports: GuestPorts; onDone(): void }) {
  const [order, setOrder] = useState<OrderView>();
  useAfter(NUMBER_SECONDS * 1000, state.orderId, onDone);
  const read = useEffectEvent(async (cancelled: () => boolean) => {
    for (let attempt = 0; attempt < ORDER_READS && !cancelled(); attempt += 1) {
      const found = await ports.readOrder(state.orderId).catch(() => null);
      const lines = found?.items.filter(({ status }) => status !== "voided").length ?? 0;
      if (found && lines >= state.lines) {
        if (!cancelled()) setOrder(found);
        return;
      }
      await sleep(ORDER_READ_MS);
    }
  });
  // biome-ignore lint/correctness/useExhaustiveDependencies: each order is waited for once
  useEffect(() => {
    let stopped = false;
    void read(() => stopped);
    return () => {
      stopped = true;
    };
  }, [state.orderId]);
  return (
    <NumberScreen orderNumber={state.orderNumber} printed={state.printed} order={order} onDone={onDone} />
  );
}

/** Clears an abandoned basket, with a countdown first when the venue wants one. */
function Inactivity({
  idleSeconds,
  warning,
  onTimeout,
}: {
  idleSeconds: number;
  warning: { enabled: boolean; seconds: number };
  onTimeout(): void;
}) {
  const t = useT("tessaron.kiosk");
  const confirming = useGuest((guest) => guest.confirming);
  const last = useRef(Date.now());
  const [left, setLeft] = useState<number>();
  const warnSeconds = warning.enabled ? Math.min(warning.seconds, idleSeconds - 1) : 0;
  const timeout = useEffectEvent(onTimeout);

  useEffect(() => {
    if (idleSeconds <= 0 || confirming) return;
    last.current = Date.now();
    setLeft(undefined);
    const touched = () => {
      last.current = Date.now();
      setLeft(undefined);
    };
    const events = ["pointerdown", "keydown", "wheel"] as const;
    for (const type of events) window.addEventListener(type, touched, { capture: true, passive: true });
    const timer = setInterval(() => {
      const remaining = idleSeconds - (Date.now() - last.current) / 1000;
      if (remaining <= 0) timeout();
      else setLeft(remaining <= warnSeconds ? Math.ceil(remaining) : undefined);
    }, 250);
    return () => {
      clearInterval(timer);
      for (const type of events) window.removeEventListener(type, touched, { capture: true });
    };
  }, [idleSeconds, warnSeconds, confirming]);

  if (left === undefined) return null;
  // A question of its own, over everything: any touch answers it, and the basket stays as it was.
  return (
    <Layer centred>
      <div
        role="alertdialog"
        aria-labelledby="kiosk-idle-title"
        aria-describedby="kiosk-idle-count"
        className="flex w-full max-w-[34em] flex-col items-center gap-[1em] rounded-3xl bg-surface-elevated p-[1.6em] text-center shadow-overlay"
      >
        <span className="grid size-[3.4em] place-items-center rounded-full bg-primary/15 font-black text-[1.4em] text-primary tabular-nums">
          {left}
        </span>
        <p id="kiosk-idle-title" className="font-bold text-[1.6em]">
          {t("still_ordering")}
        </p>
        <p id="kiosk-idle-count" className="text-fg-muted">
          {t("clears_in", { count: left })}
        </p>
        <button
          type="button"
          className={cn(GUEST_PRIMARY, "min-w-[12em] text-[1.15em]")}
          onClick={() => setLeft(undefined)}
        >
          {t("keep_ordering")}
        </button>
      </div>
    </Layer>
  );
}

/** The moment a kiosk trades at: the business date's weekday and the minute of this device's clock. */
export function useMoment(businessDate: string | undefined, now: number): WeekMoment | undefined {
  return useMemo(() => {
    if (!businessDate) return undefined;
    const weekday = weekdayOf(businessDate);
    const clock = new Date(now);
    return { weekday, minute: clock.getHours() * 60 + clock.getMinutes() };
  }, [businessDate, now]);
}
