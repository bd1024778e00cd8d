// Every place where a feature may draw inside the frame or inside another feature.

import type { CustomerFields, DeviceProfile, OrderView, PurchaseOrder } from "@/native/bindings.gen";
import type { DisplayKind } from "@/native/windows";
import type { CameraEntry } from "./cameras/settings";
import type { WallOptions } from "./cameras/wall";
import type { KioskGuestScreenProps } from "./kiosk-skin/look";
import { defineSlot } from "./offers";
import type { TillControls } from "./orders/till";

export const slots = {
  // The whole window, as the device's role and the window's kind decide.

  /** A device that is not set up. It calls `adoptProfile` once it is. */
  setup: defineSlot(),
  /** A device whose database could not be read at its start: the backups to restore in its place. */
  damagedDatabase: defineSlot(),
  joinFlow: defineSlot<{ phone: boolean; onDone(profile: DeviceProfile): void; onCancel?(): void }>(),
  /** Shown while `useFirstRun` says that it is open; it ends with `closeFirstRun`. */
  firstRunWizard: defineSlot(),
  /** The body of the wizard's last step. The venue is saved and its owner signed in by then. */
  firstRunPrinter: defineSlot(),
  kitchenScreen: defineSlot(),
  /** A display window is of one kind; a display device (no `kind`) keeps its own choice. */
  display: defineSlot<{ kind?: DisplayKind }>(),
  kiosk: defineSlot(),
  /** The venue's cameras on a monitor, a page at a time. */
  cameraWall: defineSlot<{ options: WallOptions }>(),
  kioskPreview: defineSlot(),
  /** The guest screens in a look, as the preview window and the floor check draw them. */
  kioskGuestScreen: defineSlot<KioskGuestScreenProps>(),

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

  /** The last section of the Devices page: an old master steps down under the one that took its place. */
  rejoinVenue: defineSlot(),

  // The order screen.

  /** Mounted, and drawn over the catalog, for as long as the order screen is shown. */
  tillScanner: defineSlot<{ till: TillControls }>(),
  /** Buttons beside the catalog's search. */
  tillActions: defineSlot(),
  /** Badges in the order's header, such as that it is on a customer display. */
  orderBadges: defineSlot<{ order: OrderView }>(),
  /** Beside the order's badges in the till: the order's waybill, or a way to raise one. */
  orderChips: defineSlot<{ order: OrderView }>(),
  /** Mounted in the age dialog. Reports a scanned identity document's "YYYY-MM-DD", if it has one. */
  identityScanner: defineSlot<{ onScanned(birthDate: string | undefined): void }>(),
  /**
   * The scale's line in the amount prompt. `onReading` reports thousandths of `unit`, or that there is no
   * usable reading; the prompt follows it until someone types.
   */
  scaleLine: defineSlot<{ unit: string; onReading(qtyMilli: number | undefined): void }>(),
  /** A button that finds one of these stock units by its barcode, for counting and receiving on a phone. */
  stockScanner: defineSlot<{
    purpose: "count" | "delivery";
    stockUnitIds: string[];
    /** `packMilli` is what one pack holds, when it was a pack's code. */
    onFound(found: { stockUnitId: string; packMilli?: number; batchCode?: string; expiresOn?: string }): void;
  }>(),

  // Settings.

  /** Inside the About card, under the version: whether this build is current, and the way to the next. */
  aboutUpdate: defineSlot(),
  /** Under the About card: how the venue's devices update, or that the master decides it. */
  aboutUpdateSettings: defineSlot(),

  /** Sections under the roster of the Staff page. */
  staffSections: defineSlot(),
  /** A platform listing's catalog, menu or mapping, on its page of Settings → Order intake. */
  listingTab: defineSlot<{
    tab: "catalog" | "menu" | "mapping";
    bridgeVenueId: string;
    platform: string;
    /** The brand that the listing's orders book to. */
    brand: string;
  }>(),

  // Shared between screens.

  /** A tab of the orders screen's order detail, the whole of it. */
  orderDetailTab: defineSlot<{ order: OrderView }>(),
  /** What stands beside that tab's label. */
  orderDetailTabMark: defineSlot(),
  /** Buttons beside a receipt's print buttons; `gift` while a gift receipt is shown. */
  receiptActions: defineSlot<{ order: OrderView; gift: boolean }>(),
  /** Sections at the foot of a customer's detail. */
  customerSections: defineSlot<{ customerId: string }>(),

  /** Takes payment for an open order, or splits it. It fills its place. */
  tenderPanel: defineSlot<{
    order: OrderView;
    onClose(): void;
    /** Another order of the same split is to be paid now. */
    onContinueWith(orderId: string): void;
  }>(),

  /** Previews and reprints a finished order's receipt: as a copy, as the original or as a gift receipt. */
  receiptDialog: defineSlot<{ orderId: string; onClose(): void }>(),
  /** Previews and prints the slip that goes on the bag of an order that leaves the premises. */
  bagSlipDialog: defineSlot<{ orderId: string; onClose(): void }>(),
  /** Previews and prints a register session's X report or the copy of its Z report. */
  registerReport: defineSlot<{ kind: "x" | "z"; sessionId: string; onClose(): void }>(),

  /** One camera full screen, as pictures or live. `online` is false for a camera known to be offline. */
  cameraViewer: defineSlot<{
    camera: CameraEntry;
    online?: boolean;
    overlay: boolean;
    preferLive: boolean;
    onClose(): void;
  }>(),
  /** A dialog with the floor plan. */
  tablePicker: defineSlot<{ selectedId?: string; onPick(tableId: string): void; onClose(): void }>(),
  /** The floor plan, on which a booking's tables are ticked. Another booking holds those of `bookedIds`. */
  bookingTablePicker: defineSlot<{
    selectedIds: string[];
    bookedIds: string[];
    onToggle(tableId: string): void;
    onClose(): void;
  }>(),
  customerPicker: defineSlot<{
    onPick(customerId: string, fields: CustomerFields): void;
    onClose(): void;
    /** An identity document with this "YYYY-MM-DD" was scanned into the search. */
    onBirthDateScanned?(birthDate: string): void;
  }>(),
  picturePicker: defineSlot<{ title?: string; onPick(url: string): void; onClose(): void }>(),
  /** Sends an issued purchase order to its supplier by e-mail: the order, its page's first lines and its PDF. */
  purchaseOrderEmail: defineSlot<{
    order: PurchaseOrder;
    page: { headerLines: readonly string[]; title: string };
    renderPdf(): Promise<Uint8Array>;
    onClose(): void;
  }>(),
  /** Previews and prints the bill or, once it is paid, the receipt of an order or of one of its checks. */
  billDialog: defineSlot<{ orderId: string; checkId?: string; onClose(): void }>(),
};
