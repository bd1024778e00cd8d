// Every place where a feature may draw inside the frame or inside another feature.

import type { DeviceProfile } from "@/native/bindings.gen";
import type { DisplayKind } from "@/native/windows";
import { defineSlot } from "./offers";

export const slots = {
  // The whole window, as the device's role and the window's kind decide.

  /** A device that is not set up. It calls `adoptProfile` once it is. */
  setup: defineSlot(),
  joinFlow: defineSlot<{ phone: boolean; onDone(profile: DeviceProfile): void; onCancel?(): void }>(),
  /** Shown while `useFirstRun` says that it is open; it ends with `closeFirstRun`. */
  firstRunWizard: defineSlot(),
  kitchenScreen: defineSlot(),
  /** A display window is of one kind; a display device (no `kind`) keeps its own choice. */
  display: defineSlot<{ kind?: DisplayKind }>(),
  kiosk: defineSlot(),
  kioskPreview: defineSlot(),

  // The main window of a master or terminal.

  /** Bands across the top, above the sign-in screen and the till alike. */
  banners: defineSlot(),
  signIn: defineSlot(),
  /** Takes the place of the frame on a narrow terminal. */
  waiterPhone: defineSlot(),
  /** Layers over everything: the lock screen, the approval dialog. */
  overlays: defineSlot(),

  // The till's frame.

  /** Buttons at the top of the navigation's foot, such as "Connection". */
  frameActions: defineSlot(),
  statusGlyphs: defineSlot(),
  /** Passes the signed-in person's open orders on. `extraAction` is one more way to end it. */
  handover: defineSlot<{ onDone(): void; onClose(): void; extraAction?: { label: string; run(): void } }>(),

  // Shared between screens.

  tablePicker: defineSlot<{ selectedId?: string; onPick(tableId: string): void }>(),
  customerPicker: defineSlot<{ onPick(customerId: string): void; onClose(): void }>(),
  picturePicker: defineSlot<{ onPick(url: string): void; onClose(): void }>(),
  /** Previews and prints the bill or, once it is paid, the receipt of an order or of one of its checks. */
  billDialog: defineSlot<{ orderId: string; checkId?: string; onClose(): void }>(),
};
