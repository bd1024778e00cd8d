// Where the guest in front of the kiosk stands: what they chose, what their basket holds, which screen they see.

import { createContext, createElement, type ReactNode, useContext, useState } from "react";
import { createStore, type StoreApi, useStore } from "zustand";
import type { KioskSuggestionTiming, OrderKind } from "@/native/bindings.gen";
import { addToBasket, type BasketLine, setLineQty } from "../menu/basket";
import type { Suggestion } from "../menu/suggestions";

export type GuestState =
  | { kind: "idle" }
  | { kind: "ordering" }
  | { kind: "refused"; cause: "cap" | "failed" }
  | { kind: "counter" }
  | {
      kind: "placed";
      orderId: string;
      orderNumber: number | null;
      lines: number;
      /** Unknown until the printer answers. */
      printed: boolean | undefined;
    };

/** What the menu shows over its pages. */
export type MenuLayer =
  | { kind: "none" }
  | { kind: "sheet"; itemKey: string; from: "menu" | KioskSuggestionTiming }
  | { kind: "cart" }
  | { kind: "suggestion"; suggestion: Suggestion; timing: KioskSuggestionTiming }
  | { kind: "languages" };

interface Guest {
  state: GuestState;
  /** None until the guest chose. */
  language: string | undefined;
  orderKind: OrderKind | undefined;
  basket: BasketLine[];
  /** The menu's page: undefined for the overview, else an entry's key. */
  page: string | undefined;
  layer: MenuLayer;
  /** Each timing of suggestion is offered once until the screen resets. */
  offered: KioskSuggestionTiming[];
  confirming: boolean;
}

const fresh = (): Omit<Guest, "state"> => ({
  language: undefined,
  orderKind: undefined,
  basket: [],
  page: undefined,
  layer: { kind: "none" },
  offered: [],
  confirming: false,
});

function actionsOf(set: StoreApi<Guest>["setState"]) {
  return {
    /** Start over, inactivity, the end of the counter or number screen. */
    reset: () => set({ state: { kind: "idle" }, ...fresh() }),
    start: (language: string) => set({ state: { kind: "ordering" }, language }),
    chooseLanguage: (language: string) => set({ language, layer: { kind: "none" } }),
    chooseKind: (orderKind: OrderKind | undefined) => set({ orderKind, page: undefined }),
    showState: (state: GuestState) => set({ state }),
    /** The order reached the master: the basket is spent, and the number shows. */
    placed: (state: Extract<GuestState, { kind: "placed" }>) =>
      set({ state, basket: [], layer: { kind: "none" }, confirming: false }),
    /** The counter paused the kiosks: what the guest chose is gone, unless they already have their number. */
    paused: () =>
      set((current) => ({
        basket: [],
        orderKind: undefined,
        layer: { kind: "none" },
        state: current.state.kind === "placed" ? current.state : { kind: "idle" },
      })),
    openPage: (page: string | undefined) => set({ page, layer: { kind: "none" } }),
    openLayer: (layer: MenuLayer) => set({ layer }),
    closeLayer: () => set({ layer: { kind: "none" } }),
    add: (line: Omit<BasketLine, "key">) => set(({ basket }) => ({ basket: addToBasket(basket, line) })),
    setQty: (key: string, qty: number) => set(({ basket }) => ({ basket: setLineQty(basket, key, qty) })),
    keepLines: (keep: (line: BasketLine) => boolean) =>
      set(({ basket }) => (basket.every(keep) ? {} : { basket: basket.filter(keep) })),
    markOffered: (timing: KioskSuggestionTiming) => set(({ offered }) => ({ offered: [...offered, timing] })),
    setConfirming: (confirming: boolean) => set({ confirming }),
    /** The slip's answer counts only while the number screen still shows that order. */
    slipPrinted: (orderId: string, printed: boolean) =>
      set(({ state }) =>
        state.kind === "placed" && state.orderId === orderId ? { state: { ...state, printed } } : {},
      ),
  };
}

export type GuestActions = ReturnType<typeof actionsOf>;

/** One guest screen's state: the kiosk's own, or a preview's beside it. */
function createGuest() {
  const store = createStore<Guest>(() => ({ state: { kind: "idle" }, ...fresh() }));
  return { store, actions: actionsOf(store.setState) };
}

type GuestHandle = ReturnType<typeof createGuest>;

const GuestContext = createContext<GuestHandle | null>(null);

export function GuestProvider({ children }: { children: ReactNode }) {
  const [handle] = useState(createGuest);
  return createElement(GuestContext.Provider, { value: handle }, children);
}

function useHandle(): GuestHandle {
  const handle = useContext(GuestContext);
  if (!handle) throw new Error("a guest screen is drawn inside its GuestProvider");
  return handle;
}

export function useGuest<T>(select: (guest: Guest) => T): T {
  return useStore(useHandle().store, select);
}

export function useGuestActions(): GuestActions {
  return useHandle().actions;
}

/** For effects and handlers that read the state as it is now, without drawing again for it. */
export function useGuestNow(): () => Guest {
  const { store } = useHandle();
  return store.getState;
}
