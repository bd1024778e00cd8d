// The tabs of the Online orders screen beyond the board and the history, each in a file of its own.

import type { ComponentType } from "react";

export interface DeliveryTab {
  id: string;
  /** Under `tessaron.delivery`. */
  labelKey: string;
  component: ComponentType;
  /** Shown on the venue's master alone. */
  masterOnly?: boolean;
}

export const deliveryTabs: DeliveryTab[] = [];
