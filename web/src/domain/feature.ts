// What a feature tells the application about itself. Every `features/<name>/feature.ts` exports one
// `feature`; the application finds them all, so adding a feature edits no shared file.

import type { LucideIcon } from "lucide-react";
import type { ComponentType } from "react";
import type { Permission } from "@/native/bindings.gen";
import type { SecondaryWindowKind } from "@/native/windows";
import type { Gate } from "./gate";
import type { ModuleId } from "./modules";

export interface Feature {
  screens?: Screen[];
  launchers?: Launcher[];
  settingsPages?: SettingsPage[];
  background?: BackgroundService[];
  /** What it offers the frame and other features: `fill(slots.…)` and `provide(services.…)`. */
  offers?: Offer[];
}

/** A route of the till, drawn beside the navigation. Whoever does not pass its gate is sent home. */
export interface Screen {
  /** `"/orders"`, `"/inventory/:unitId?"`; `"/"` is the till's home. */
  path: string;
  component: ComponentType;
  gate?: Gate;
  navigation?: NavigationEntry;
}

export interface NavigationEntry {
  labelKey: string;
  icon: LucideIcon;
  /** Order entry 10, floor 20, orders 30, cameras 40, reports 50, register 60, online orders 70, and so on. */
  order: number;
  /** The foot of the navigation holds the ways out: settings and logging out. */
  place?: "main" | "foot";
  /** For a screen without a gate of its own, which tells whoever reaches it why it is shut. */
  gate?: Gate;
  /** Drawn under the label, such as the register's "Open". */
  status?: ComponentType;
  /** A hook that counts what is waiting there. Above zero the entry pulses and shows the count. */
  useAttention?: () => number;
}

/** A button of the frame that opens a secondary window. */
export interface Launcher {
  window: SecondaryWindowKind;
  labelKey: string;
  icon: LucideIcon;
  order: number;
  gate?: Gate;
}

export const SETTINGS_GROUPS = [
  "venue",
  "catalog",
  "sales",
  "printing",
  "hardware",
  "operations",
  "appearance",
  "connections",
  "this_device",
  "data",
  "install",
] as const;

export type SettingsGroup = (typeof SETTINGS_GROUPS)[number];

export interface SettingsPage {
  /** Also names its texts: `tessaron.settings_nav.<id>` and `<id>_hint`. */
  id: string;
  group: SettingsGroup;
  /** Its place within the group. */
  order: number;
  icon: LucideIcon;
  component: ComponentType;
  labelKey?: string;
  /** A centred column (`form`, the default), a wider one, or the whole pane without scrolling. */
  layout?: "form" | "wide" | "fill";
  /** Who may open it. */
  gate?: Gate;
  /** Without this permission the page is view only. */
  editPermission?: Permission;
  /** While this module is off the page leaves the board, but the search still finds it. */
  module?: ModuleId;
  /** For the page of a module that is more than a switch among the venue's settings. */
  moduleControl?: {
    /** Takes the place of writing the switch. Throws when it fails. */
    setOn?(on: boolean, actorStaffId: string): Promise<unknown>;
    /** False while the module is on but lacks something that it needs. */
    isConfigured?(): Promise<boolean>;
  };
  /** The notice it carries while a back office owns what it shows. */
  managedNoticeKey?: string;
  /** Its fields, for the settings search. */
  fields?: { labelKey: string; hintKey?: string }[];
}

export type ServiceName =
  | "printing"
  | "fiscal"
  | "sync"
  | "email"
  | "lan"
  | "display"
  | "ready"
  | "calls"
  | "intake"
  | "b2b"
  | "cameras"
  | "update"
  | "usage";

/** A component that works out of sight. When it throws, a band says what has stopped and the till goes on. */
export interface BackgroundService {
  /** Selects the words of that band. */
  name: ServiceName;
  /**
   * `device`: in the main window of a master or terminal, whether or not anyone is signed in (printing
   * runs on a kitchen screen too). `frame`: while the till's frame is shown.
   */
  runs: "device" | "frame";
  component: ComponentType;
  gate?: Gate;
}

/** Made by `fill` and `provide`. */
export interface Offer {
  target: object;
  value: unknown;
  gate?: Gate;
  order?: number;
}

/** A route from one line: `screen("/orders", OrdersScreen, navigation("tessaron.orders.title", ReceiptText, 30))`. */
export function screen(path: string, component: ComponentType, entry?: NavigationEntry, gate?: Gate): Screen {
  return { path, component, ...(gate && { gate }), ...(entry && { navigation: entry }) };
}

/**
 * The screen of a module, titled `tessaron.<module>.title`, in the navigation while the module is on and for
 * whoever holds `permission`; anyone else who finds the entry is told why it is shut.
 * `moduleScreen("/customers", CustomersScreen, Users, 100, "customers", "customers.read")`.
 */
export function moduleScreen(
  path: string,
  component: ComponentType,
  icon: LucideIcon,
  order: number,
  module: ModuleId,
  permission: Permission,
): Screen {
  return screen(
    path,
    component,
    navigation(`tessaron.${module}.title`, icon, order, { gate: { module, permission } }),
  );
}

/** A screen's entry in the navigation, `labelKey` with `icon` at `order`. */
export function navigation(
  labelKey: string,
  icon: LucideIcon,
  order: number,
  details: Omit<NavigationEntry, "labelKey" | "icon" | "order"> = {},
): NavigationEntry {
  return { labelKey, icon, order, ...details };
}

/** What a settings page may say beyond where it stands and what it draws. */
export type SettingsPageDetails = Omit<SettingsPage, "id" | "group" | "order" | "icon" | "component">;

/** A settings page from one line: `settingsPage("about", "install", 10, Info, AboutPage, { labelKey })`. */
export function settingsPage(
  id: string,
  group: SettingsGroup,
  order: number,
  icon: LucideIcon,
  component: ComponentType,
  details: SettingsPageDetails = {},
): SettingsPage {
  return { id, group, order, icon, component, ...details };
}

/**
 * A page of the venue's settings, which the master keeps: whoever holds `permission` opens it there.
 * `masterPage("orders", "venue", 60, ClipboardList, OrdersPage, "venue.write")`.
 */
export function masterPage(
  id: string,
  group: SettingsGroup,
  order: number,
  icon: LucideIcon,
  component: ComponentType,
  permission: Permission,
  details: SettingsPageDetails = {},
): SettingsPage {
  return settingsPage(id, group, order, icon, component, {
    gate: { permission, role: "master" },
    ...details,
  });
}

let installed: readonly Feature[] = [];

/** Called once, before anything is drawn. */
export function installFeatures(features: readonly Feature[]) {
  installed = features;
}

/** What all features declare of one kind: `declared("settingsPages")`. */
export function declared<Kind extends keyof Feature>(kind: Kind): NonNullable<Feature[Kind]> {
  return installed.flatMap((feature): unknown[] => feature[kind] ?? []) as NonNullable<Feature[Kind]>;
}

export function byOrder(first: { order?: number }, second: { order?: number }): number {
  return (first.order ?? 0) - (second.order ?? 0);
}
