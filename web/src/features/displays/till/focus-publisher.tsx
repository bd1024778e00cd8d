import { useEffect, useRef } from "react";
import { useLocation } from "react-router";
import { TILL_PATH, useTill } from "@/domain/orders/till";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";

function publish(orderId: string | undefined) {
  commands.setDisplayFocus(orderId ?? null).then(
    (answer) => {
      if (answer.status === "error") logger.warn("display focus publish failed", answer.error);
    },
    (error) => logger.warn("display focus publish failed", error),
  );
}

/**
 * Tells the customer displays which order this till shows, and that it shows none once its order screen
 * closes. An order that only this terminal's offline buffer holds is nothing that a display could read.
 */
export function FocusPublisher() {
  const onOrderScreen = useLocation().pathname === TILL_PATH;
  const orderId = useTill((till) => (till.offline ? undefined : till.orderId));
  const focus = onOrderScreen ? orderId : undefined;
  const published = useRef(false);

  useEffect(() => {
    if (focus === undefined && !published.current) return;
    published.current = focus !== undefined;
    publish(focus);
  }, [focus]);
  useEffect(
    () => () => {
      if (published.current) publish(undefined);
    },
    [],
  );
  return null;
}
