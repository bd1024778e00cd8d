import { useEffect, useEffectEvent, useRef } from "react";
import { sound } from "@/domain/chimes";
import type { AcceptWindow } from "@/domain/external-order/intake-config";
import { useSetting } from "@/domain/settings";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { dueReminder, intakeChime, REMINDER_CHECK_MS } from "./external-order-rules";
import { isStoreListing } from "./incoming";
import { intakeChimes } from "./settings";

/** A chime for each new order, and reminders while any waits: more often once a deadline has passed. */
export function useIntakeSounds(waiting: ExternalOrderView[], window: AcceptWindow) {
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
