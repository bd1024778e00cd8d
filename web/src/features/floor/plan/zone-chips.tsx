import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { Chip } from "@/ui";
import type { PlanZone } from "./plan";

interface ZoneChipsProps {
  zones: PlanZone[];
  currentId: string;
  onChange(zoneId: string): void;
  countOf?(zone: PlanZone): ReactNode;
}

export function ZoneChips({ zones, currentId, onChange, countOf }: ZoneChipsProps) {
  const t = useT("tessaron.floor");
  return (
    <nav aria-label={t("zones")} className="scroll-row flex min-w-0 flex-1 basis-40 gap-2">
      {zones.map((zone) => (
        <Chip key={zone.id} selected={zone.id === currentId} onClick={() => onChange(zone.id)}>
          {zone.color && (
            <span
              className="size-2.5 rounded-full ring-1 ring-surface"
              style={{ backgroundColor: zone.color }}
            />
          )}
          {zone.name}
          {countOf && <span className="tabular-nums opacity-70">{countOf(zone)}</span>}
        </Chip>
      ))}
    </nav>
  );
}
