import { Circle, Plus, RectangleHorizontal, Redo2, Shapes, Square, Undo2 } from "lucide-react";
import { useId, useState } from "react";
import { useCameraSettings } from "@/domain/cameras/settings";
import { useModule } from "@/domain/modules";
import { useT } from "@/i18n";
import { Button, Card, IconButton, Menu, MenuItem } from "@/ui";
import { ZoomButtons } from "../plan/canvas";
import { TABLE_SHAPES } from "../plan/plan";
import { ZoneChips } from "../plan/zone-chips";
import { ZOOM } from "../plan/zoom";
import { newPlacement } from "./camera-edits";
import { CameraPanel } from "./camera-panel";
import { EditorCanvas } from "./editor-canvas";
import { DECOR_PRESETS, type DecorPreset, newDecor, newTable, newZone } from "./edits";
import { PiecePanel } from "./piece-panel";
import { type Editor, useEditor } from "./use-editor";
import { useEditorKeys } from "./use-editor-keys";
import { SwitchesPanel, ZonePanel } from "./zone-panel";

const SHAPE_ICONS = { rect: Square, round: Circle, counter: RectangleHorizontal };

export function FloorPage() {
  const t = useT("tessaron.floor");
  const editor = useEditor();
  const [zoom, onZoom] = useState(ZOOM.min);
  const camerasOn = useModule("cameras");
  useEditorKeys(editor);

  function addZone() {
    const zone = newZone(editor.plan);
    editor.update((plan) => ({ ...plan, zones: [...plan.zones, zone] }));
    editor.showZone(zone.id);
  }

  return (
    <div className="-my-2 flex min-h-0 flex-1 gap-3 narrow:flex-col narrow:overflow-y-auto">
      <div className="flex min-w-0 flex-1 flex-col gap-2 narrow:flex-none">
        <div className="flex flex-wrap items-center gap-2">
          <ZoneChips zones={editor.plan.zones} currentId={editor.zone.id} onChange={editor.showZone} />
          <Button variant="ghost" size="sm" icon={Plus} onClick={addZone}>
            {t("editor_add_zone")}
          </Button>
          <ZoomButtons zoom={zoom} onZoom={onZoom} />
        </div>
        <Tools editor={editor} />
        {camerasOn && <CameraTool editor={editor} />}
        <EditorCanvas editor={editor} showCameras={camerasOn} zoom={zoom} onZoom={onZoom} />
      </div>
      {/* A panel's header reaches into the padding to line its buttons up with the fields, which would let the
          panel scroll sideways. */}
      <Card
        key={editor.selected?.key ?? editor.selectedCamera?.key ?? editor.zone.id}
        className="grid w-66 shrink-0 auto-rows-max grid-cols-2 gap-x-2 overflow-y-auto overflow-x-hidden p-3 narrow:w-auto"
      >
        {editor.selectedCamera && camerasOn ? (
          <CameraPanel editor={editor} camera={editor.selectedCamera} />
        ) : editor.selected ? (
          <PiecePanel editor={editor} piece={editor.selected} />
        ) : (
          <>
            <SwitchesPanel editor={editor} />
            <ZonePanel editor={editor} />
          </>
        )}
      </Card>
    </div>
  );
}

function Tools({ editor }: { editor: Editor }) {
  const t = useT("tessaron.floor");
  const { plan, zone, put } = editor;
  return (
    <div role="toolbar" aria-label={t("editor_tools")} className="flex flex-wrap items-center gap-2">
      {TABLE_SHAPES.map((shape) => (
        <Button
          key={shape}
          variant="outline"
          size="sm"
          icon={SHAPE_ICONS[shape]}
          onClick={() => put(newTable(plan, zone, shape))}
        >
          {t(`editor_add_${shape}`)}
        </Button>
      ))}
      <Menu
        align="start"
        // Back on the button, the arrow keys would open the menu again instead of nudging the new shape.
        onCloseAutoFocus={(event) => event.preventDefault()}
        trigger={
          <Button variant="outline" size="sm" icon={Shapes}>
            {t("editor_add_decor")}
          </Button>
        }
      >
        {(Object.keys(DECOR_PRESETS) as DecorPreset[]).map((preset) => (
          <MenuItem key={preset} onSelect={() => put(newDecor(plan, zone, preset))}>
            {t(`editor_preset_${preset}`)}
          </MenuItem>
        ))}
      </Menu>
      <div className="ms-auto flex">
        <IconButton icon={Undo2} label={t("editor_undo")} disabled={!editor.canUndo} onClick={editor.undo} />
        <IconButton icon={Redo2} label={t("editor_redo")} disabled={!editor.canRedo} onClick={editor.redo} />
      </div>
    </div>
  );
}

function CameraTool({ editor }: { editor: Editor }) {
  const t = useT("tessaron.floor");
  const { registry } = useCameraSettings();
  const { plan, zone, putCamera } = editor;
  const label = useId();
  return (
    <fieldset aria-labelledby={label} className="flex min-w-0 flex-wrap items-center gap-x-3 gap-y-1">
      <span id={label} className="font-semibold text-caption">
        {t("editor_cameras")}
      </span>
      <Button
        variant="outline"
        size="sm"
        icon={Plus}
        onClick={() =>
          putCamera(
            newPlacement(
              plan,
              zone,
              registry.map(({ id }) => id),
            ),
          )
        }
      >
        {t("editor_add_camera")}
      </Button>
      <span className="text-caption text-fg-muted">
        {registry.length === 0 ? t("editor_no_cameras") : t("editor_camera_hint")}
      </span>
    </fieldset>
  );
}
