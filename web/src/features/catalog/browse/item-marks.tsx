// What a list says about an item besides its name.

import { ChefHat, EyeOff, ImageIcon, PackageX } from "lucide-react";
import type { CatalogEntry } from "@/domain/catalog/published";
import type { CatalogItem } from "@/domain/catalog/types";
import { useModule } from "@/domain/modules";
import { usePicture } from "@/domain/pictures";
import { useSetting } from "@/domain/settings";
import { routeOf, routing, stations } from "@/domain/stations";
import { useT } from "@/i18n";
import { Badge, cn } from "@/ui";

export function Thumbnail({ url, className }: { url: string | undefined; className: string }) {
  const source = usePicture(url);
  return (
    <span
      className={cn(
        "grid shrink-0 place-items-center overflow-hidden rounded-lg bg-fg/5 text-fg-subtle",
        className,
      )}
    >
      {source ? <img src={source} alt="" className="aspect-square size-full object-cover" /> : <ImageIcon />}
    </span>
  );
}

/** Says so when the item cannot be sold. A `compact` mark keeps its words for the tooltip. */
export function AvailabilityMark({ item, compact }: { item: CatalogItem; compact?: boolean }) {
  const t = useT("tessaron.catalog");
  const disabled = item.active === false;
  if (!disabled && item.inStock !== false) return null;

  const label = disabled ? t("tree_disabled") : t("tree_out_of_stock");
  return (
    <Badge tone={disabled ? "neutral" : "warn"} icon={disabled ? EyeOff : PackageX} title={label}>
      <span className={cn(compact && "sr-only")}>{label}</span>
    </Badge>
  );
}

/** The station that makes the item. A `compact` mark names it only when there are others. */
export function RouteMark({ entry, compact }: { entry: CatalogEntry; compact?: boolean }) {
  const t = useT("tessaron.catalog");
  const all = useSetting(stations);
  const route = routeOf(entry, all, useSetting(routing));
  if (!useModule("stations") || !route) return null;

  const unnamed = route.stationId === "kitchen" ? t("route_kitchen") : route.stationId;
  const station = all.find(({ id }) => id === route.stationId)?.name ?? unnamed;
  return (
    <span
      title={t(`route_by_${route.source}`, { station })}
      className={cn(
        "flex min-w-0 items-center gap-1 font-normal text-fg-subtle text-xs",
        compact && "max-w-18",
      )}
    >
      <ChefHat />
      {(!compact || all.length > 1) && <span className="truncate">{station}</span>}
    </span>
  );
}
