// Changes to the order go one after another, each reading the order that the one before it left. Meanwhile
// the screen shows what is waiting, so a tap is answered before the engine is.

import { create } from "zustand";
import { showFailure } from "@/domain/failures";
import { orderQuery } from "@/domain/orders/queries";
import { useTill } from "@/domain/orders/till";
import type { OrderView } from "@/native/bindings.gen";
import { createSingleFlight } from "@/ui";

/** What the screen shows of a change until it is made: a line to come, or a line's next quantity. */
export type Preview = { name: string } | { lineId: string; qty: number };

export type Waiting = Preview & {
  id: number;
  orderId: string;
  /** What the order held when its turn began. The screen may read the change before the turn is over. */
  piecesBefore?: number;
};

export const useWaiting = create<Waiting[]>(() => []);

let lastTurn: Promise<unknown> = Promise.resolve();
let lastId = 0;

/** The order as it stands now. Nothing for an offline order, which only the buffer knows. */
export async function readOrder(orderId: string): Promise<OrderView | undefined> {
  return (await orderQuery(orderId).read()) ?? undefined;
}

export function piecesOn(order: OrderView): number {
  return order.items.reduce((pieces, line) => pieces + line.qty, 0);
}

function noteBeginning(id: number, order: OrderView) {
  const begun = (each: Waiting) => (each.id === id ? { ...each, piecesBefore: piecesOn(order) } : each);
  useWaiting.setState((waiting) => waiting.map(begun), true);
}

/** Runs `change` after those before it, unless another order is on screen by then. */
export function inTurn(
  orderId: string,
  change: (order: OrderView | undefined) => Promise<unknown>,
  preview?: Preview,
): Promise<boolean> {
  const id = ++lastId;
  if (preview) useWaiting.setState((waiting) => [...waiting, { ...preview, id, orderId }], true);

  const turn = lastTurn.then(async () => {
    try {
      if (useTill.getState().orderId !== orderId) return false;
      const order = await readOrder(orderId);
      if (preview && order) noteBeginning(id, order);
      return Boolean(await change(order));
    } catch (error) {
      showFailure(error);
      return false;
    } finally {
      if (preview) useWaiting.setState((waiting) => waiting.filter((each) => each.id !== id), true);
    }
  });
  lastTurn = turn;
  return turn;
}

/** The quantity that a line will have once its waiting changes are made, if it has any. */
export function awaitedQty(waiting: readonly Waiting[], lineId: string): number | undefined {
  return waiting.flatMap((each) => ("lineId" in each && each.lineId === lineId ? each.qty : [])).at(-1);
}

const actions = createSingleFlight();

export const useRunningAction = actions.useRunning;

/** Runs one action of the screen at a time, and only once every tap before it has reached the order. */
export function act(name: string, action: () => Promise<unknown>): Promise<void> {
  return actions.run(name, () => lastTurn.then(action).catch(showFailure));
}
