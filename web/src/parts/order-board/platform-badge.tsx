import { Store } from "lucide-react";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { cn } from "@/ui";
import { platformBrandName, platformColour, wantsDarkInk } from "./platforms";

/** The platform an order came from, on its brand colour; with a shop mark for a store listing. */
export function PlatformBadge({
  order,
  size = "small",
  store = false,
}: {
  order: Pick<ExternalOrderView, "platform" | "platformBrand">;
  size?: "small" | "large";
  store?: boolean;
}) {
  const colour = platformColour(order.platform);
  const name = platformBrandName(order);
  return (
    <span
      data-slot="platform-badge"
      className={cn(
        "inline-flex shrink-0 items-center gap-1 whitespace-nowrap rounded-md font-extrabold",
        size === "large" ? "h-10 px-3 text-body-lg" : "h-6 px-2 text-xs",
        wantsDarkInk(colour) ? "text-black" : "text-white",
      )}
      // The platform's own colour is data, not a theme colour.
      style={{ backgroundColor: colour }}
    >
      {store && <Store aria-hidden className={size === "large" ? "size-5" : "size-3.5"} />}
      {name}
    </span>
  );
}
