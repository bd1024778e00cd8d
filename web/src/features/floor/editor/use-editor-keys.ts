import { useEffect, useEffectEvent } from "react";
import type { Point } from "../plan/plan";
import { SNAP_UNITS } from "./geometry";
import type { Editor } from "./use-editor";

const LONG_NUDGE_UNITS = 2;

const ARROWS: Record<string, Point> = {
  ArrowLeft: { x: -1, y: 0 },
  ArrowRight: { x: 1, y: 0 },
  ArrowUp: { x: 0, y: -1 },
  ArrowDown: { x: 0, y: 1 },
};

/** These have their own use for the arrows and for undoing. */
const TAKES_KEYS = "input, textarea, [role=dialog], [role=alertdialog]";

function actionOf({ key, ctrlKey, metaKey, shiftKey }: KeyboardEvent, editor: Editor) {
  if (ctrlKey || metaKey)
    return { z: shiftKey ? editor.redo : editor.undo, y: editor.redo }[key.toLowerCase()];

  const { selected, selectedCamera } = editor;
  const direction = ARROWS[key];
  if (!direction) return undefined;
  const distance = shiftKey ? LONG_NUDGE_UNITS : SNAP_UNITS;
  const nudged = <Spot extends Point>(spot: Spot) => ({
    ...spot,
    x: spot.x + direction.x * distance,
    y: spot.y + direction.y * distance,
  });
  if (selectedCamera) return () => editor.putCamera(nudged(selectedCamera), "nudge");
  return selected && (() => editor.put(nudged(selected), "nudge"));
}

export function useEditorKeys(editor: Editor) {
  const onKey = useEffectEvent((event: KeyboardEvent) => {
    const isTaken =
      event.defaultPrevented || (event.target instanceof Element && event.target.closest(TAKES_KEYS));
    const action = isTaken ? undefined : actionOf(event, editor);
    if (!action) return;
    event.preventDefault();
    action();
  });
  useEffect(() => {
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
