// The plan's switches and the shown zone, while nothing is selected.

import { Trash2 } from "lucide-react";
import { moveBy } from "@/domain/lists";
import { useT } from "@/i18n";
import { Checkbox, Field, IconButton, Input, MoveButtons } from "@/ui";
import type { PlanZone } from "../plan/plan";
import { withoutZone, withResizedZone, withZone } from "./edits";
import { ColorField, SizeFields } from "./fields";
import type { Editor } from "./use-editor";

const ZONE_SIZE = { min: 20, max: 300 };

export function SwitchesPanel({ editor: { switches, setSwitches } }: { editor: Editor }) {
  const t = useT("tessaron.floor");
  return (
    <div className="col-span-full flex flex-col gap-2 border-b pb-3">
      <Checkbox
        label={t("enabled")}
        hint={t("enabled_hint")}
        checked={switches.enabled}
        onChange={(enabled) => setSwitches({ enabled })}
      />
      <Checkbox
        label={t("table_service")}
        hint={t("table_service_hint")}
        disabled={!switches.enabled}
        checked={switches.tableService}
        onChange={(tableService) => setSwitches({ tableService })}
      />
    </div>
  );
}

export function ZonePanel({ editor: { plan, zone, update, showZone } }: { editor: Editor }) {
  const t = useT("tessaron.floor");
  const index = plan.zones.indexOf(zone);
  function reorder(offset: number) {
    showZone(zone.id);
    update((current) => ({ ...current, zones: moveBy(current.zones, index, offset) }));
  }
  const patch = (changes: Partial<PlanZone>, gestureKey?: string) =>
    update((current) => withZone(current, { ...zone, ...changes }), gestureKey);

  return (
    <>
      <header className="col-span-full -my-1 -me-2 flex items-center">
        <h2 className="flex-1 truncate font-bold">{t("editor_zone")}</h2>
        <MoveButtons
          index={index}
          count={plan.zones.length}
          upLabel={t("editor_zone_up")}
          downLabel={t("editor_zone_down")}
          onMove={reorder}
        >
          {plan.zones.length > 1 && (
            <IconButton
              icon={Trash2}
              label={t("editor_zone_delete")}
              className="text-status-danger-fg"
              onClick={() => update((current) => withoutZone(current, zone.id))}
            />
          )}
        </MoveButtons>
      </header>
      <Field label={t("editor_zone_name")} className="col-span-full">
        <Input value={zone.name} onValueChange={(name) => patch({ name }, `name:${zone.id}`)} />
      </Field>
      <SizeFields
        size={zone}
        {...ZONE_SIZE}
        onChange={({ w, h }) =>
          update((current) =>
            withResizedZone(current, {
              ...zone,
              w: w ? Math.round(w) : zone.w,
              h: h ? Math.round(h) : zone.h,
            }),
          )
        }
      />
      <ColorField value={zone.color} onChange={(color) => patch({ color })} />
    </>
  );
}
