import { useCallback, useEffect, useRef } from "react";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { commands, type DisplayShowing, type OrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { Modal } from "@/ui";
import { OrderScreen } from "../order/order-screen";
import { ScreenFrame } from "../screen/screen-frame";
import { orderDisplay } from "../settings";

const FALLBACK_VIEWPORT = { width: 1280, height: 800 };
const SCROLL_EVERY_MS = 80;

/** The scroll as a share of what there is to scroll, since the guest's screen is not this one. */
function scrollShare({ scrollTop, scrollHeight, clientHeight }: HTMLElement): number {
  const range = scrollHeight - clientHeight;
  return range > 0 ? Math.min(1, Math.max(0, scrollTop / range)) : 0;
}

/** Steers the guests' screens at most every few frames, the last position always included. */
function useScrollRelay() {
  const pending = useRef<number>(undefined);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  return (list: HTMLElement) => {
    pending.current = scrollShare(list);
    if (timer.current !== undefined) return;
    timer.current = setTimeout(() => {
      timer.current = undefined;
      commands.setDisplayScroll(pending.current ?? 0).then(
        (answer) => {
          if (answer.status === "error") logger.warn("display scroll not sent", answer.error);
        },
        (error) => logger.warn("display scroll not sent", error),
      );
    }, SCROLL_EVERY_MS);
  };
}

/** The cashier's view of a customer display: the guest's screen, in its own shape, drawn small. */
export function MirrorDialog({
  order,
  showing,
  onClose,
}: {
  order: OrderView;
  showing: DisplayShowing;
  onClose(): void;
}) {
  const t = useT("tessaron.display");
  const settings = useSetting(orderDisplay);
  const width = showing.viewportW || FALLBACK_VIEWPORT.width;
  const height = showing.viewportH || FALLBACK_VIEWPORT.height;
  const relay = useScrollRelay();
  // The guest's screen follows the newest line, so the cashier starts where the guest most likely is, and the
  // scroll that this makes brings the guest there if not.
  const startAtEnd = useCallback((list: HTMLOListElement | null) => {
    if (list) list.scrollTop = list.scrollHeight;
  }, []);

  return (
    <Modal size="xl" title={t("mirror_title")} description={t("mirror_hint")} onClose={onClose}>
      <ScreenFrame width={width} height={height}>
        <OrderScreen order={order} settings={settings} listRef={startAtEnd} onListScroll={relay} />
      </ScreenFrame>
    </Modal>
  );
}
