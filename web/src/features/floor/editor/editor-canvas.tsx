// The zone with pieces that can be dragged, sized and turned.

import { RotateCw } from "lucide-react";
import { type PointerEvent, useRef, useState } from "react";
import { useT } from "@/i18n";
import { cn } from "@/ui";
import { CameraLayer } from "../plan/camera-layer";
import { Canvas, type Zooming } from "../plan/canvas";
import { extentOf } from "../plan/extent";
import { DecorShape, placement, TableShape } from "../plan/pieces";
import { isTable, labelOf, type Piece, type Placement, type Point, type Size } from "../plan/plan";
import { blockersOf } from "../plan/sight";
import { minimumSize } from "./edits";
import { fitInto, resized, rotationTowards, snap } from "./geometry";
import type { Editor } from "./use-editor";

export const ROTATION_STEP_DEGREES = 15;
/** A finger that only means to select still moves a little. */
const SLACK_PX = 4;

/** What becomes of a piece when it is dragged from one point of the plan to another. */
type Gesture = (piece: Piece, from: Point, to: Point) => Partial<Piece>;

const move: Gesture = ({ x, y }, from, to) => ({ x: x + to.x - from.x, y: y + to.y - from.y });
const resize: Gesture = (piece, from, to) =>
  resized(piece, { x: to.x - from.x, y: to.y - from.y }, minimumSize(piece));
const rotate: Gesture = (piece, _from, to) => ({
  rotation: rotationTowards(piece, to, ROTATION_STEP_DEGREES),
});

/** A drag is only shown until the finger lifts, and is then one step of the history. */
function useDragging(editor: Editor, size: Size) {
  const grip = useRef<{ pointerId: number; start: Point }>(undefined);
  const [dragged, setDragged] = useState<Piece>();
  const [draggedCamera, setDraggedCamera] = useState<Placement>();

  function release() {
    grip.current = undefined;
    setDragged(undefined);
    setDraggedCamera(undefined);
  }

  function grab(event: PointerEvent, key: string) {
    event.stopPropagation();
    if (!event.isPrimary || event.button !== 0) return release();
    event.currentTarget.setPointerCapture(event.pointerId);
    grip.current = { pointerId: event.pointerId, start: { x: event.clientX, y: event.clientY } };
    editor.select(key);
  }

  /** Where on the plan the pointer was pressed and where it is now; nothing while it has barely moved. */
  function travel({ pointerId, clientX, clientY, currentTarget }: PointerEvent, moving: boolean) {
    const sheet = currentTarget.closest("[data-slot=floor-canvas]")?.getBoundingClientRect();
    if (!sheet || grip.current?.pointerId !== pointerId) return undefined;
    const { start } = grip.current;
    if (!moving && Math.hypot(clientX - start.x, clientY - start.y) < SLACK_PX) return undefined;
    const unitPx = sheet.width / size.w;
    const onPlan = ({ x, y }: Point) => ({ x: (x - sheet.x) / unitPx, y: (y - sheet.y) / unitPx });
    return { from: onPlan(start), to: onPlan({ x: clientX, y: clientY }) };
  }

  const cameraHandlersFor = (camera: Placement) => ({
    onPointerDown: (event: PointerEvent) => grab(event, camera.key),
    onPointerMove(event: PointerEvent) {
      const way = travel(event, draggedCamera !== undefined);
      if (!way) return;
      const [x, y] = [camera.x + way.to.x - way.from.x, camera.y + way.to.y - way.from.y];
      setDraggedCamera({ ...camera, x: snap(x), y: snap(y) });
    },
    onPointerUp() {
      if (draggedCamera) editor.putCamera(draggedCamera);
      release();
    },
    onPointerCancel: release,
  });

  const handlersFor = (piece: Piece, gesture: Gesture) => ({
    onPointerDown: (event: PointerEvent) => grab(event, piece.key),
    onPointerMove(event: PointerEvent) {
      const way = travel(event, dragged !== undefined);
      if (way) setDragged(fitInto(editor.zone, { ...piece, ...gesture(piece, way.from, way.to) }));
    },
    onPointerUp() {
      if (dragged) editor.put(dragged);
      release();
    },
    onPointerCancel: release,
  });

  return {
    handlersFor,
    cameraHandlersFor,
    shown: (piece: Piece) => (dragged?.key === piece.key ? dragged : piece),
    shownCamera: (camera: Placement) => (draggedCamera?.key === camera.key ? draggedCamera : camera),
  };
}

/** A size that is being typed takes effect before its panel makes way for another. */
function finishTyping() {
  if (document.activeElement instanceof HTMLInputElement) document.activeElement.blur();
}

/** Its halo is what a finger hits. */
const HANDLE = cn(
  "-translate-1/2 pointer-events-auto absolute grid touch-none place-items-center rounded-full",
  "border-2 border-surface bg-primary text-primary-contrast shadow-card before:absolute before:-inset-2",
);

interface EditorCanvasProps extends Zooming {
  editor: Editor;
  /** The cameras are drawn while the venue has them on. */
  showCameras: boolean;
}

export function EditorCanvas({ editor, showCameras, ...zooming }: EditorCanvasProps) {
  const t = useT("tessaron.floor");
  const { selected } = editor;
  const size = extentOf(
    editor.zone,
    editor.plan.tables.filter((table) => table.zone === editor.zone.id && !table.rotation),
  );
  const { handlersFor, cameraHandlersFor, shown, shownCamera } = useDragging(editor, size);

  return (
    <Canvas
      size={size}
      grid
      className="narrow:aspect-8/5 narrow:flex-none"
      onPointerDownCapture={finishTyping}
      onPointerDown={() => editor.select(undefined)}
      {...zooming}
    >
      {showCameras && (
        <CameraLayer
          cameras={editor.cameras.map(shownCamera)}
          blockers={blockersOf(editor.plan.decor.filter((shape) => shape.zone === editor.zone.id))}
          size={size}
          selectedKey={editor.selectedCamera?.key}
          markerProps={(camera) => ({
            className: "cursor-move touch-none",
            onFocus: () => editor.select(camera.key),
            ...cameraHandlersFor(camera),
          })}
        />
      )}
      {editor.pieces.map((piece) => {
        const drawn = shown(piece);
        const handlers = { ...handlersFor(piece, move), onFocus: () => editor.select(piece.key) };
        return isTable(drawn) ? (
          <TableShape
            key={piece.key}
            table={drawn}
            className={cn("cursor-move touch-none", !drawn.active && "border-dashed opacity-55")}
            {...handlers}
          />
        ) : (
          <DecorShape
            key={piece.key}
            decor={drawn}
            role="button"
            tabIndex={0}
            aria-label={labelOf(drawn) || t("editor_shape")}
            className="cursor-move touch-none before:absolute before:-inset-1.5"
            {...handlers}
          />
        );
      })}
      {selected && (
        <div
          className="pointer-events-none absolute outline-2 outline-primary outline-offset-1"
          style={placement(shown(selected))}
        >
          <span
            title={t("editor_rotate")}
            className={cn(HANDLE, "-top-6 left-1/2 size-6 cursor-grab text-[0.65rem]")}
            {...handlersFor(selected, rotate)}
          >
            <RotateCw />
          </span>
          <span
            title={t("editor_resize")}
            className={cn(HANDLE, "top-full left-full size-5 cursor-nwse-resize")}
            {...handlersFor(selected, resize)}
          />
        </div>
      )}
    </Canvas>
  );
}
