// Follows the order that one terminal is on, as a customer display shows it.

import { type RefObject, useEffect, useLayoutEffect, useRef, useState } from "react";
import { useLinkStatus } from "@/domain/device";
import { unwrap } from "@/native/answer";
import {
  commands,
  type DisplayFocus,
  type DisplayScroll,
  type Event,
  type OrderView,
} from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { listen } from "@/native/transport";
import type { OrderDisplaySettings } from "../settings";
import { isCancelled, liveLines, shownOrder, THANKS_MS } from "./shown";

const FOCUS_EVENT = "tessaron://display-focus";
const SCROLL_EVENT = "tessaron://display-scroll";

/**
 * The order that the terminal `sourceId` is on. A display that starts mid-order asks for it once, and again
 * when it is back in touch with the master, which may have heard of another order meanwhile.
 */
function useFocus(sourceId: string | undefined) {
  const [focused, setFocused] = useState<string>();
  const thanks = useRef<ReturnType<typeof setTimeout>>(undefined);
  const heard = useRef(0);
  const live = useLinkStatus() === "live";

  // Frames emitted on this machine arrive while the network is down too, so the listener stays.
  useEffect(() => {
    if (!sourceId) return;
    try {
      return listen<DisplayFocus>(FOCUS_EVENT, (focus) => {
        if (focus.deviceId !== sourceId) return;
        heard.current += 1;
        setFocused(focus.orderId ?? undefined);
      });
    } catch (error) {
      logger.warn("customer display: focus listener failed (capabilities?)", error);
    }
  }, [sourceId]);
  useEffect(() => () => clearTimeout(thanks.current), []);

  // A master that started again has forgotten every focus, so only an answer that names an order counts.
  useEffect(() => {
    if (!sourceId || !live) return;
    const before = heard.current;
    commands.getDisplayFocus(sourceId).then(
      (orderId) => {
        if (heard.current === before && orderId) setFocused(orderId);
      },
      () => {},
    );
  }, [sourceId, live]);
  return { focused, setFocused, thanks };
}

const concerns = (orderId: string) => (event: Event) =>
  event.payload === null ||
  event.payload === undefined ||
  event.orderId === orderId ||
  ("orderId" in event.payload && event.payload.orderId === orderId);

/** The focused order as the display shows it, kept through failed reads. */
export function useMirroredOrder(sourceId: string | undefined, settings: OrderDisplaySettings) {
  const { focused, setFocused, thanks } = useFocus(sourceId);
  const [order, setOrder] = useState<OrderView>();
  const thanked = useRef<string>(undefined);

  const query = focused
    ? {
        key: ["displayedOrder", focused],
        read: () => unwrap(commands.getOrder(focused)),
        reloadOn: concerns(focused),
      }
    : null;
  const { data, error } = useNative(query);
  useEffect(() => {
    if (error) logger.warn("customer display: order not read", error);
  }, [error]);

  // A new focus ends a thank-you at once. Each time a paid order is focused anew it thanks the guest for a
  // while: the cashier may come back to it, and a display that was cut off may hear of it again. Neither a
  // re-read nor the same focus said twice starts or stops anything.
  // biome-ignore lint/correctness/useExhaustiveDependencies: runs on a change of focus only
  useEffect(() => {
    clearTimeout(thanks.current);
    thanked.current = undefined;
  }, [focused]);

  useEffect(() => {
    if (!data || data.id !== focused) return;
    if (isCancelled(data)) {
      setOrder(undefined);
      setFocused(undefined);
      return;
    }
    setOrder(data);
    if (data.status !== "closed" || thanked.current === data.id) return;
    thanked.current = data.id;
    clearTimeout(thanks.current);
    thanks.current = setTimeout(() => setFocused((now) => (now === data.id ? undefined : now)), THANKS_MS);
  }, [data, focused, setFocused, thanks]);

  return shownOrder(order, focused, settings.orderTypes);
}

/** Tells the master what this display renders, and keeps the claim alive while it does. */
export function useShowingReport(orderId: string | undefined) {
  const reported = useRef(false);
  useEffect(() => {
    const report = (id: string | null) =>
      commands
        .reportDisplayShowing({ orderId: id, viewportW: window.innerWidth, viewportH: window.innerHeight })
        .catch(() => {});
    if (!orderId) {
      if (reported.current) void report(null);
      reported.current = false;
      return;
    }
    reported.current = true;
    void report(orderId);
    const timer = setInterval(() => report(orderId), 5_000);
    return () => clearInterval(timer);
  }, [orderId]);
  useEffect(
    () => () => {
      if (reported.current) void commands.reportDisplayShowing({}).catch(() => {});
    },
    [],
  );
}

/** Follows the end of the list as lines come, and the terminal's hand when it scrolls. */
export function useGuestScroll(
  list: RefObject<HTMLOListElement | null>,
  sourceId: string | undefined,
  order: OrderView | undefined,
) {
  const count = order ? liveLines(order).length : 0;
  const before = useRef(0);
  useLayoutEffect(() => {
    const grew = count > before.current;
    before.current = count;
    if (grew) list.current?.scrollTo({ top: list.current.scrollHeight, behavior: "smooth" });
  }, [count, list]);

  useEffect(() => {
    if (!sourceId) return;
    return listen<DisplayScroll>(SCROLL_EVENT, ({ deviceId, top }) => {
      const element = list.current;
      if (deviceId !== sourceId || !element || !Number.isFinite(top)) return;
      element.scrollTop = top * (element.scrollHeight - element.clientHeight);
    });
  }, [sourceId, list]);
}
