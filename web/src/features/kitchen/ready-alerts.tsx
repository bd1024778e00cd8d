import { useEffect } from "react";
import { useSession } from "@/domain/session";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { onAnyEvent } from "@/native/events";
import { logger } from "@/native/log";
import { toast } from "@/ui";
import { READY_ALERT_MS, readyAlertText, readyDish } from "./ready-alert";

/** Runs while someone is signed in, for whom the orders they serve are looked up as the kitchen bumps them. */
export function ReadyAlerts() {
  const staffId = useSession((session) => session.staff?.id);
  useEffect(() => {
    if (!staffId) return;
    return onAnyEvent(async (event) => {
      const dishId = event && readyDish(event);
      if (!event?.orderId || dishId === undefined) return;
      try {
        const order = await unwrap(commands.getOrder(event.orderId));
        const text = order && readyAlertText(order, dishId, staffId);
        if (text) toast.success(text, { id: `ready-${event.eventId}`, duration: READY_ALERT_MS });
      } catch (failure) {
        logger.warn(`a ready order could not be read: ${String(failure)}`);
      }
    });
  }, [staffId]);
  return null;
}
