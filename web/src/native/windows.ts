import { unwrap } from "./answer";
import { commands } from "./bindings.gen";

export type DisplayKind = "pickup" | "order" | "cameras";

/** What a window is for. Every window loads the same page; its address tells them apart. */
export type WindowKind = "main" | "kds" | `display-${DisplayKind}` | "kiosk-preview";

export type SecondaryWindowKind = Exclude<WindowKind, "main">;

function windowKindOf(search: string): WindowKind {
  const query = new URLSearchParams(search);
  const display = query.get("display");
  if (query.has("kds")) return "kds";
  if (display === "pickup" || display === "order" || display === "cameras") return `display-${display}`;
  return query.has("kiosk-preview") ? "kiosk-preview" : "main";
}

export const windowKind = windowKindOf(window.location.search);

/** Opens a secondary window, or focuses it when it is open already. */
export async function openWindow(
  kind: SecondaryWindowKind,
  title: string,
  size = { width: 1280, height: 800 },
): Promise<void> {
  const query = kind.startsWith("display-") ? kind.replace("-", "=") : `${kind}=1`;
  await unwrap(commands.windowOpen({ label: kind, query, title, ...size }));
}

export async function toggleFullscreen(): Promise<void> {
  const fullscreen = await unwrap(commands.windowIsFullscreen());
  await unwrap(commands.windowSetFullscreen(!fullscreen));
}
