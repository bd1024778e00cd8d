// Everything that one feature may ask of another without drawing it.

import type { ComponentType } from "react";
import type { Approval, CheckView, Event, OrderView, Permission } from "@/native/bindings.gen";
import type { FirstRunAvailability } from "./first-run";
import { defineService } from "./offers";
import type { ReservationFacts } from "./printing/receipts/reservation-slip";

export interface ApprovalRequest {
  /** The act, in a few words. */
  what: string;
  /** What the approver must hold, when the refusal names it. */
  permission: Permission | undefined;
  /** The signed-in person may give their own PIN, for an act that needs a PIN but no second person. */
  mayBeSelf?: boolean;
}

/** What a tab of the online orders screen, or its title bar, is given: the way to another tab by its id. */
export interface DeliveryTabProps {
  openTab(id: string): void;
}

/** The master's tabs of the online orders screen beside its board, and what its title bar shows of them. */
export interface DeliveryTabs {
  tabs: { id: string; labelKey: string; component: ComponentType<DeliveryTabProps> }[];
  titleBadge: ComponentType<DeliveryTabProps>;
}

export interface ServedKioskSkin {
  url: string;
  sha256: string;
}

export interface FiredTicket {
  orderId: string;
  station: string;
  course?: number | null;
  firedAt: string;
  orderItemIds: string[];
  /** Printed because it was fired, which a station that only shows its tickets does not want. */
  automatic?: boolean;
}

/** When a bag slip may be due: an order came in, its basket changed, or one of its tickets was fired. */
export type BagSlipOccasion = "opened" | "adjusted" | "fired";

export interface OrderPaper {
  variant: "receipt" | "bill";
  /** Printed again: titled and marked as a copy. */
  copy?: boolean;
  /** The document profile chosen for a bill; else the one the venue's rules give the order. */
  profileId?: string;
}

export const services = {
  /** Offered by the fiscal device's feature; what the register close asks of it. */
  fiscalDevice: defineService<{
    /** The venue's fiscal device is on this terminal's cable. */
    isHere(): boolean;
    /** The venue's fiscal device is configured on the cable of another terminal. */
    isElsewhere(): boolean;
    /** Runs the device's Z report once for this session: a second call answers the reference the first kept. */
    runZReport(sessionId: string): Promise<string>;
    /** The close is recorded, so the kept reference goes. */
    forgetZReport(sessionId: string): Promise<void>;
  }>(),

  /** Asks a second person for their PIN. Answers nothing when the dialog is closed. */
  approval: defineService<(request: ApprovalRequest) => Promise<Approval | undefined>>(),

  /**
   * Prints an order's receipt or bill on this device's receipt printer. False when this device has none; a
   * failure is thrown. A receipt's print is not recorded here: the caller knows whether it was the original.
   */
  printOrderPaper: defineService<(order: OrderView, paper: OrderPaper) => Promise<boolean>>(),

  /** The same for one check of a split order, numbered `n` of `of`. */
  printCheckPaper:
    defineService<
      (
        order: OrderView,
        check: CheckView,
        position: { n: number; of: number },
        variant: "receipt" | "bill",
      ) => Promise<boolean>
    >(),

  /** Prints a booking's slip on this device's receipt printer. False when this device has none; a failure is thrown. */
  printReservationSlip: defineService<(booking: ReservationFacts) => Promise<boolean>>(),

  /** Saves a booking's slip into Downloads as the roll would print it, and answers the file's path. */
  saveReservationSlip: defineService<(booking: ReservationFacts) => Promise<string>>(),

  /** The bag slip rule, which the print dispatcher hands every occasion; it shows its own failures. */
  bagSlipOn: defineService<(occasion: BagSlipOccasion, event: Event) => Promise<void>>(),

  /**
   * Prints a ticket on its station's printer: a fired one where the station prints, a reprint wherever it has a
   * printer. False when that printer is not this device's; a failure is thrown.
   */
  printKitchenTicket: defineService<(ticket: FiredTicket) => Promise<boolean>>(),

  /** Prints the number slip that a kiosk's guest takes to the counter. False without a receipt printer here. */
  printKioskSlip: defineService<(orderNumber: string) => Promise<boolean>>(),

  /** Prints a test slip on this device's receipt printer. False when this device has none; a failure is thrown. */
  printTestPage: defineService<() => Promise<boolean>>(),

  /** Prints the copy of a closed register session's Z report. A failure is thrown. */
  printZCopy: defineService<(sessionId: string) => Promise<void>>(),

  /** Opens the drawer for a no-sale. False when this device has none; it shows a failure itself. */
  kickDrawer: defineService<() => Promise<boolean>>(),

  /** Opens the dialog in which a replica is pointed at another master, promoted or reset. */
  openConnection: defineService<() => void>(),

  /** Asked of a master at start: whether its first-run wizard should open. */
  firstRunAvailability: defineService<() => Promise<FirstRunAvailability>>(),

  /** Whether the first-run question was answered or declined, or the venue has taken an order. */
  isPastFirstRun: defineService<() => Promise<boolean>>(),

  /** Installs the kiosk skin that a back office serves, or removes the one it no longer does. */
  syncServedKioskSkin: defineService<(skin: ServedKioskSkin | undefined) => Promise<void>>(),

  /** The listings, catalogs and analytics of the delivery platforms, as tabs of the online orders screen. */
  deliveryTabs: defineService<DeliveryTabs>(),
};
