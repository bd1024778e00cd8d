// The cameras of the floor plan as staff see them: who may, which camera sees a table, and its dialog.

import { useMemo, useState } from "react";
import { useCameraSettings } from "@/domain/cameras/settings";
import { useModule } from "@/domain/modules";
import { useCan } from "@/domain/session";
import { centreOf } from "../editor/geometry";
import { type Placement, type PlanTable, readPlan, useStoredPlan } from "../plan/plan";
import { blockersOf, seersOf } from "../plan/sight";
import { CameraDialog } from "./camera-dialog";

/** Where the floor puts whatever stands in a zone that is gone. */
export const UNZONED_ID = "(unzoned)";

export function useFloorCameras() {
  const mayWatch = useCan("cameras.read");
  const enabled = useModule("cameras");
  const { registry } = useCameraSettings();
  const stored = useStoredPlan();
  const plan = useMemo(() => readPlan(stored, UNZONED_ID), [stored]);
  const [opened, open] = useState<Placement>();
  // Without the permission the cameras count as off, whatever the venue has set.
  const on = mayWatch && enabled;

  /** The nearest of the cameras in the table's zone that see its middle. */
  function seerOf(table: PlanTable): Placement | undefined {
    if (!on) return undefined;
    const walls = blockersOf(plan.decor.filter(({ zone }) => zone === table.zone));
    const inZone = plan.cameras.filter(({ zone }) => zone === table.zone);
    return seersOf(inZone, centreOf(table), walls)[0];
  }

  const dialog = opened && (
    <CameraDialog
      camera={registry.find(({ id }) => id === opened.cameraId)}
      onClose={() => open(undefined)}
    />
  );

  return { on, placements: on ? plan.cameras : [], open, seerOf, dialog };
}

export type FloorCameras = ReturnType<typeof useFloorCameras>;
