// What can be set of the selected table or shape.

import { Copy, Trash2, Wine, X } from "lucide-react";
import { useT } from "@/i18n";
import { Button, Checkbox, cn, Field, IconButton, Input, NumberInput, Segmented, Select, Slider } from "@/ui";
import {
  CORNERS,
  type Corners,
  DECOR_FILLS,
  DECOR_FORMS,
  DEFAULT_CORNER_RADIUS,
  type Decor,
  isRound,
  isTable,
  type Piece,
  type PlanTable,
  SEAT_SIDES,
  TABLE_SHAPES,
} from "../plan/plan";
import { ROTATION_STEP_DEGREES } from "./editor-canvas";
import { barFrom, copyOf, minimumSize } from "./edits";
import { ColorField, SizeFields } from "./fields";
import { SNAP_UNITS } from "./geometry";
import type { Editor } from "./use-editor";

/** Typing or sliding names its `gesture`, to be undone as one step. */
type Patch<Shape> = (changes: Partial<Shape>, gesture?: string) => void;

function useOptions() {
  const t = useT("tessaron.floor");
  return <Value extends string>(prefix: string, values: readonly Value[]) =>
    values.map((value) => ({ value, label: t(`editor_${prefix}_${value}`) }));
}

export function PiecePanel({ editor, piece }: { editor: Editor; piece: Piece }) {
  const t = useT("tessaron.floor");
  const { plan, zone } = editor;
  const patch: Patch<Piece> = (changes, gesture) => editor.put({ ...piece, ...changes }, gesture);
  const { rotation = 0 } = piece;

  return (
    <>
      <header className="col-span-full -my-1 -me-2 flex items-center">
        <h2 className="flex-1 truncate font-bold">
          {isTable(piece) ? t("editor_table") : t("editor_shape")}
        </h2>
        <IconButton
          icon={Copy}
          label={t("editor_duplicate")}
          onClick={() => editor.put(copyOf(plan, zone, piece))}
        />
        <IconButton
          icon={Trash2}
          label={t("editor_remove")}
          className="text-status-danger-fg"
          onClick={() => editor.remove(piece)}
        />
        <IconButton icon={X} label={t("editor_deselect")} onClick={() => editor.select(undefined)} />
      </header>
      {isTable(piece) ? (
        <TableFields table={piece} patch={patch} />
      ) : (
        <DecorFields decor={piece} patch={patch} />
      )}
      <SizeFields size={piece} min={minimumSize(piece)} onChange={patch} />
      <Field label={t("editor_rotation", { degrees: rotation })} className="col-span-full gap-0">
        <Slider
          max={360 - ROTATION_STEP_DEGREES}
          step={ROTATION_STEP_DEGREES}
          value={rotation}
          onChange={(degrees) => patch({ rotation: degrees || undefined }, "rotation")}
        />
      </Field>
      <ColorField value={piece.color} onChange={(color) => patch({ color })} />
      {!isRound(piece) && <CornerFields piece={piece} patch={patch} />}
      <Field label={t("editor_zone")} className="col-span-full">
        <Select
          options={plan.zones.map(({ id, name }) => ({ value: id, label: name }))}
          value={piece.zone}
          onChange={(zoneId) => patch({ zone: zoneId })}
        />
      </Field>
      {!isTable(piece) && piece.form === "rect" && (
        <Button
          variant="outline"
          icon={Wine}
          className="col-span-full"
          onClick={() => editor.put(barFrom(plan, piece))}
        >
          {t("editor_make_bar")}
        </Button>
      )}
    </>
  );
}

function TableFields({ table, patch }: { table: PlanTable; patch: Patch<PlanTable> }) {
  const t = useT("tessaron.floor");
  const options = useOptions();
  return (
    <>
      <Field label={t("editor_name")} className="col-span-full">
        <Input value={table.name} onValueChange={(name) => patch({ name }, "name")} />
      </Field>
      <Field label={t("editor_id")}>
        <Input value={table.id} onValueChange={(id) => patch({ id }, "id")} />
      </Field>
      <Field label={t("editor_seats")}>
        <NumberInput
          maxLength={3}
          value={table.seats ?? null}
          onChange={(seats) => patch({ seats: seats || undefined }, "seats")}
        />
      </Field>
      <Segmented
        aria-label={t("editor_form")}
        className="col-span-full"
        options={options("shape", TABLE_SHAPES)}
        value={table.shape}
        onChange={(shape) => patch({ shape })}
      />
      {table.shape === "counter" && (
        <Field label={t("editor_seat_side")} className="col-span-full">
          <Select
            options={options("side", SEAT_SIDES)}
            value={table.seatSide ?? "bottom"}
            onChange={(seatSide) => patch({ seatSide })}
          />
        </Field>
      )}
      <Checkbox
        label={t("editor_active")}
        className="col-span-full"
        checked={table.active}
        onChange={(active) => patch({ active })}
      />
    </>
  );
}

function DecorFields({ decor, patch }: { decor: Decor; patch: Patch<Decor> }) {
  const t = useT("tessaron.floor");
  const options = useOptions();
  return (
    <>
      <Field label={t("editor_text")} className="col-span-full">
        <Input
          value={decor.text ?? ""}
          onValueChange={(text) => patch({ text: text || undefined }, "text")}
        />
      </Field>
      <Field label={t("editor_form")}>
        <Select
          options={options("form", DECOR_FORMS)}
          value={decor.form}
          onChange={(form) => patch({ form })}
        />
      </Field>
      <Field label={t("editor_fill")}>
        <Select
          options={options("fill", DECOR_FILLS)}
          value={decor.fill}
          onChange={(fill) => patch({ fill })}
        />
      </Field>
    </>
  );
}

const SQUARE: Corners = { tl: false, tr: false, br: false, bl: false, r: DEFAULT_CORNER_RADIUS };

const CORNER_GLYPHS = {
  tl: "rounded-tl-xl border-t-2 border-l-2",
  tr: "rounded-tr-xl border-t-2 border-r-2",
  br: "rounded-br-xl border-r-2 border-b-2",
  bl: "rounded-bl-xl border-b-2 border-l-2",
};

function CornerFields({ piece, patch }: { piece: Piece; patch: Patch<Piece> }) {
  const t = useT("tessaron.floor");
  const largestRadius = Math.max(1, Math.min(piece.w, piece.h) / 2);
  const { r, ...flags } = piece.corners ?? SQUARE;
  const corners = { ...flags, r: Math.min(r, largestRadius) };
  const set = (next: Corners, gesture?: string) =>
    patch({ corners: CORNERS.some((corner) => next[corner]) ? next : undefined }, gesture);

  return (
    <Field label={t("editor_corners")} className="col-span-full">
      <div dir="ltr" className="grid grid-cols-4 gap-2">
        {CORNERS.map((corner) => (
          <Button
            key={corner}
            variant={corners[corner] ? "default" : "outline"}
            aria-label={t(`editor_corner_${corner}`)}
            aria-pressed={corners[corner]}
            onClick={() => set({ ...corners, [corner]: !corners[corner] })}
          >
            <span className={cn("size-4 border-current", CORNER_GLYPHS[corner])} />
          </Button>
        ))}
      </div>
      {piece.corners && (
        <Slider
          aria-label={t("editor_radius")}
          min={1}
          max={largestRadius}
          step={SNAP_UNITS}
          disabled={largestRadius === 1}
          value={corners.r}
          onChange={(radius) => set({ ...corners, r: radius }, "radius")}
        />
      )}
    </Field>
  );
}
