// How big the cards are drawn: roomy for a screen across the room, tight to fit more on it.

export type Density = "roomy" | "normal" | "tight";
export type LaneLayout = "columns" | "stacked";

interface Measures {
  /** The narrowest a card may be, in rem. */
  cardRem: number;
  /** The narrowest screen that still holds three lanes side by side, in rem. */
  columnsRem: number;
  dish: string;
  heading: string;
}

export const DENSITY: Record<Density, Measures> = {
  roomy: { cardRem: 23, columnsRem: 76, dish: "text-display", heading: "text-[2.25rem] leading-tight" },
  normal: { cardRem: 19, columnsRem: 64, dish: "text-title", heading: "text-display" },
  tight: { cardRem: 15, columnsRem: 52, dish: "text-body-lg", heading: "text-title" },
};
