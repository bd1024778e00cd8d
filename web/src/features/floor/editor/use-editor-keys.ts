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

  const { selected } = editor;
  const direction = ARROWS[key];
  if (!selected || !direction) return undefined;
  const distance = shiftKey ? LONG_NUDGE_UNITS : SNAP_UNITS;
  return () =>
    editor.put(
      { ...selected, x: selected.x + direction.x * distance, y: selected.y + direction.y * distance },
      "nudge",
    );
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
