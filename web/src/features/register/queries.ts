import { unwrap } from "@/native/answer";
import {
  commands,
  type OpenOrderRow,
  type RegisterSessionRow,
  type RegisterView,
} from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";

/** The open session with figures that follow every movement of cash, or `null` while it is closed. */
export const liveRegisterQuery: NativeQuery<RegisterView | null> = {
  key: ["register", "live"],
  read: () => unwrap(commands.getRegister()),
  reloadOn: ["register.", "cash.", "tender.", "refund.", "return."],
};

/** Newest first. */
export const sessionsQuery = (limit: number, date?: string): NativeQuery<RegisterSessionRow[]> => ({
  key: ["register", "history", limit, date],
  read: () => unwrap(commands.registerHistory({ limit, date: date ?? null })),
  reloadOn: ["register."],
});

export const ordersOpenAtCloseQuery: NativeQuery<OpenOrderRow[]> = {
  key: ["register", "openOrders"],
  read: () => unwrap(commands.openOrdersAtClose()),
  reloadOn: ["order.", "item.", "discount.", "tender."],
};
