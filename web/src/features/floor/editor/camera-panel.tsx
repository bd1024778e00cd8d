// What can be set of the selected camera: which one it is, where it looks, how wide and how far.

import { Trash2, X } from "lucide-react";
import { groupByArea } from "@/domain/cameras/selection";
import { cameraName, useCameraSettings } from "@/domain/cameras/settings";
import { useT } from "@/i18n";
import { Button, Field, IconButton, type Option, Select, Slider } from "@/ui";
import type { Placement } from "../plan/plan";
import { ANGLE, DIRECTION, REACH } from "./camera-edits";
import type { Editor } from "./use-editor";

/** The venue's cameras area by area, the unfiled last, after the choice of none. */
function useCameraOptions(): Option[] {
  const t = useT("tessaron.floor");
  const { registry } = useCameraSettings();
  const grouped = groupByArea(registry).flatMap(({ area, cameras }) =>
    cameras.map((camera) => ({
      value: camera.id,
      label: cameraName(camera),
      hint: area || t("editor_unfiled"),
    })),
  );
  return [{ value: "", label: t("editor_not_bound") }, ...grouped];
}

export function CameraPanel({ editor, camera }: { editor: Editor; camera: Placement }) {
  const t = useT("tessaron.floor");
  const common = useT("common");
  const options = useCameraOptions();
  const patch = (changes: Partial<Placement>, gesture?: string) =>
    editor.putCamera({ ...camera, ...changes }, gesture);
  // A camera that has left the venue's list is bound to nothing that can be shown.
  const known = options.some(({ value }) => value === camera.cameraId);

  return (
    <>
      <header className="col-span-full -my-1 -me-2 flex items-center">
        <h2 className="flex-1 truncate font-bold">{t("editor_camera")}</h2>
        <IconButton icon={X} label={t("editor_deselect")} onClick={() => editor.select(undefined)} />
      </header>
      <Field label={t("editor_camera")} className="col-span-full">
        <Select
          options={known ? options : [...options, { value: camera.cameraId, label: camera.cameraId }]}
          value={camera.cameraId}
          onChange={(cameraId) => patch({ cameraId })}
        />
      </Field>
      <Field label={t("editor_direction", { degrees: camera.rotation })} className="col-span-full gap-0">
        <Slider
          {...DIRECTION}
          value={camera.rotation}
          onChange={(rotation) => patch({ rotation: rotation % 360 }, "field:cam-rot")}
        />
      </Field>
      <Field label={t("editor_angle", { degrees: camera.fovDeg })} className="col-span-full gap-0">
        <Slider {...ANGLE} value={camera.fovDeg} onChange={(fovDeg) => patch({ fovDeg }, "field:cam-fov")} />
      </Field>
      <Field label={t("editor_reach", { units: camera.rangeUnits })} className="col-span-full gap-0">
        <Slider
          {...REACH}
          value={camera.rangeUnits}
          onChange={(rangeUnits) => patch({ rangeUnits }, "field:cam-range")}
        />
      </Field>
      <Field label={t("editor_zone")} className="col-span-full">
        <Select
          options={editor.plan.zones.map(({ id, name }) => ({ value: id, label: name }))}
          value={camera.zone}
          onChange={(zone) => patch({ zone })}
        />
      </Field>
      <p className="col-span-full text-caption text-fg-muted">
        {t("editor_cone_hint")}
        {!camera.cameraId && ` ${t("editor_cone_unbound")}`}
      </p>
      <Button
        variant="outline"
        icon={Trash2}
        className="col-span-full mt-2 text-status-danger-fg"
        onClick={() => editor.removeCamera(camera)}
      >
        {common("remove")}
      </Button>
    </>
  );
}
