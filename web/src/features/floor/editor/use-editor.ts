// The plan that is being edited, under the settings' save bar.

import { useMemo, useState } from "react";
import { floor, useTableService } from "@/domain/floor";
import { useModule } from "@/domain/modules";
import { change, entry, saveSettings } from "@/domain/settings";
import { useSettingsForm } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import {
  type Piece,
  type Placement,
  type Plan,
  type PlanZone,
  piecesIn,
  planChanges,
  useStoredPlan,
} from "../plan/plan";
import { withoutPlacement, withPlacement } from "./camera-edits";
import { editablePlan, planProblems, withoutPiece, withPiece } from "./edits";
import { type History, record, redo, startHistory, undo } from "./history";

interface Switches {
  enabled: boolean;
  tableService: boolean;
}

/** Until something is changed it follows what is stored. */
function usePlanDraft() {
  const t = useT("tessaron.floor");
  const stored = useStoredPlan();
  const untouched = useMemo(() => startHistory(editablePlan(stored)), [stored]);
  const [edited, setEdited] = useState<History<Plan>>();
  const [savedPlan, setSavedPlan] = useState<Plan>();
  const history = edited ?? untouched;

  const savedSwitches = { enabled: useModule("floor"), tableService: useTableService() };
  const [thrown, setThrown] = useState<Partial<Switches>>({});
  const switches = { ...savedSwitches, ...thrown };

  useSettingsForm({
    label: t("title"),
    isDirty:
      (edited !== undefined && edited.present !== savedPlan) ||
      switches.enabled !== savedSwitches.enabled ||
      switches.tableService !== savedSwitches.tableService,
    problems: planProblems(history.present),
    reset() {
      setEdited(undefined);
      setThrown({});
    },
    async submit() {
      await saveSettings(
        entry(venueSettings.floorEnabled, switches.enabled),
        change(floor.tableService, switches.tableService),
        ...planChanges(history.present),
      );
      setSavedPlan(history.present);
    },
  });

  return {
    history,
    step: (move: (history: History<Plan>) => History<Plan>) =>
      setEdited((latest) => move(latest ?? untouched)),
    switches,
    setSwitches: (changes: Partial<Switches>) => setThrown({ ...thrown, ...changes }),
  };
}

export function useEditor() {
  const { history, step, switches, setSwitches } = usePlanDraft();
  const [zoneId, setZoneId] = useState<string>();
  const [selectedKey, select] = useState<string>();

  const plan = history.present;
  const zone = (plan.zones.find(({ id }) => id === zoneId) ?? plan.zones[0]) as PlanZone;
  const pieces = piecesIn(plan, zone.id);
  const cameras = plan.cameras.filter((placement) => placement.zone === zone.id);
  const canUndo = history.past.length > 0;
  const canRedo = history.future.length > 0;

  function update(edit: (plan: Plan) => Plan, gestureKey?: string) {
    const now = Date.now();
    step((latest) => record(latest, edit(latest.present), gestureKey, now));
  }

  return {
    plan,
    zone,
    pieces,
    cameras,
    selected: pieces.find(({ key }) => key === selectedKey),
    selectedCamera: cameras.find(({ key }) => key === selectedKey),
    switches,
    canUndo,
    canRedo,
    setSwitches,
    showZone: setZoneId,
    select,
    update,
    undo: () => canUndo && step(undo),
    redo: () => canRedo && step(redo),
    /** Adds or changes a piece, and selects it wherever it now stands. */
    put(piece: Piece, gesture?: string) {
      update((current) => withPiece(current, piece), gesture && `${gesture}:${piece.key}`);
      setZoneId(piece.zone);
      select(piece.key);
    },
    remove: ({ key }: Piece) => update((current) => withoutPiece(current, key)),
    /** The same for a camera. */
    putCamera(placement: Placement, gesture?: string) {
      update((current) => withPlacement(current, placement), gesture && `${gesture}:${placement.key}`);
      setZoneId(placement.zone);
      select(placement.key);
    },
    removeCamera: ({ key }: Placement) => update((current) => withoutPlacement(current, key)),
  };
}

export type Editor = ReturnType<typeof useEditor>;
