// Everything that one feature may ask of another without drawing it.

import type { Approval, Permission } from "@/native/bindings.gen";
import type { FirstRunAvailability } from "./first-run";
import { defineService } from "./offers";

export interface ApprovalRequest {
  /** The act, in a few words. */
  what: string;
  /** What the approver must hold, when the refusal names it. */
  permission: Permission | undefined;
  /** The signed-in person may give their own PIN, for an act that needs a PIN but no second person. */
  mayBeSelf?: boolean;
}

export interface ServedKioskSkin {
  url: string;
  sha256: string;
}

export const services = {
  /** Asks a second person for their PIN. Answers nothing when the dialog is closed. */
  approval: defineService<(request: ApprovalRequest) => Promise<Approval | undefined>>(),

  /** Opens the dialog in which a replica is pointed at another master, promoted or reset. */
  openConnection: defineService<() => void>(),

  /** Asked of a master at start: whether its first-run wizard should open. */
  firstRunAvailability: defineService<() => Promise<FirstRunAvailability>>(),

  /** Installs the kiosk skin that a back office serves, or removes the one it no longer does. */
  syncServedKioskSkin: defineService<(skin: ServedKioskSkin | undefined) => Promise<void>>(),
};
