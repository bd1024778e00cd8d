// What a worn skin hands the guest screens.

import type { CSSProperties, ReactNode } from "react";
import type { KioskTheme } from "./limits";

export interface KioskLook {
  /** The skin's `id`, which its stylesheet is scoped to. */
  skinId: string;
  theme: KioskTheme;
  /** Colour, radius and typeface variables. */
  variables?: CSSProperties;
  /** The skin's stylesheet, already scoped and with its files' addresses. */
  css?: string;
  pictures: {
    mark?: string;
    idleBackground?: string;
    orderingBackground?: string;
    categoryFallback?: string;
  };
  /** The idle screen's screensaver; `still` on the closed screen. Undefined when there is none to show. */
  screensaver?: (still: boolean) => ReactNode;
  /** Whether the screensaver hides the mark, the line and the signature while it plays. */
  minimal?: boolean;
}

/** The guest screens drawn in a look, ordering nothing: over the venue's own catalog, or the floor check's. */
export interface KioskGuestScreenProps {
  look: KioskLook;
  percent: number;
  venue: "own" | "floor";
  /** What Confirm shows in place of the number screen. */
  placedScreen?: (startOver: () => void) => ReactNode;
  /** Said once the screens have what they draw. */
  onReady?: () => void;
  /** The interface language between guests; a guest's own choice is spoken until the screens start over. */
  language?: string;
}
