// What a unit made in house is made from: the recipe, its editor, and a batch made from it.

import { Trash2 } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { isCalendarDate } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { EXAMPLE_DATE } from "@/domain/examples";
import { patchAt, removeAt } from "@/domain/lists";
import { parseQuantity, plainQuantity, quantityText, unitSymbol } from "@/domain/measures";
import { stockUnitPath } from "@/domain/paths";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { deliveryFields } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { StockUnitView } from "@/native/bindings.gen";
import {
  Banner,
  Button,
  Card,
  Combobox,
  DateInput,
  Detail,
  Details,
  Field,
  IconButton,
  Input,
  Modal,
  optionsOf,
  RadioCards,
  Section,
  SubmitActions,
  useSingleFlight,
} from "@/ui";
import { consumptionMilli } from "./ledger";
import { recipesOn } from "./settings";

interface RecipeProps {
  unit: StockUnitView;
  name: string;
  units: StockUnitView[];
  nameOf(id: string): string;
}

export function Recipe({ unit, name, units, nameOf }: RecipeProps) {
  const t = useT("tessaron.inventory");
  const recipes = useSetting(recipesOn);
  const mayWrite = useCan("inventory.write");
  const navigate = useNavigate();
  const [open, setOpen] = useState<"edit" | "make">();
  const live = unit.archivedAt === null;
  const hasRecipe = unit.components.length > 0;
  const acts = mayWrite && live && recipes;
  // Without a recipe there is only the offer to add one, and only to those who may.
  if (!hasRecipe && !acts) return null;
  const unitOf = (id: string) => units.find((each) => each.id === id);

  return (
    <Section
      title={t("recipe")}
      actions={
        acts &&
        hasRecipe && (
          <span className="flex gap-2">
            {unit.mode !== "expanded" && (
              <Button variant="outline" size="sm" onClick={() => setOpen("make")}>
                {t("make")}
              </Button>
            )}
            <Button variant="outline" size="sm" onClick={() => setOpen("edit")}>
              {t("edit_recipe")}
            </Button>
          </span>
        )
      }
    >
      {hasRecipe ? (
        <Card>
          <p className="font-semibold">
            {t("batch_makes", { qty: quantityText(unit.yieldMilli ?? 0, unit.unit) })}
          </p>
          <Details>
            {unit.components.map((component) => (
              <Detail
                key={component.unit}
                label={
                  <button
                    type="button"
                    className="text-start underline-offset-4 hover:underline"
                    onClick={() => navigate(stockUnitPath(component.unit))}
                  >
                    {nameOf(component.unit)}
                  </button>
                }
              >
                {quantityText(component.perMilli, unitOf(component.unit)?.unit)}
              </Detail>
            ))}
          </Details>
          <p className="text-caption text-fg-muted">
            {t(unit.mode === "expanded" ? "mode_expanded" : "mode_stocked")}
          </p>
        </Card>
      ) : (
        acts && (
          <Button variant="outline" className="self-start" onClick={() => setOpen("edit")}>
            {t("add_recipe")}
          </Button>
        )
      )}
      {hasRecipe && !recipes && <Banner tone="neutral">{t("recipes_off")}</Banner>}
      {open === "edit" && (
        <RecipeDialog unit={unit} units={units} nameOf={nameOf} onClose={() => setOpen(undefined)} />
      )}
      {open === "make" && (
        <MakeDialog
          unit={unit}
          name={name}
          units={units}
          nameOf={nameOf}
          onClose={() => setOpen(undefined)}
        />
      )}
    </Section>
  );
}

interface Row {
  unit: string;
  quantity: string;
}

function RecipeDialog({ unit, units, nameOf, onClose }: Omit<RecipeProps, "name"> & { onClose(): void }) {
  const t = useT("tessaron.inventory");
  const [yieldText, setYieldText] = useState(plainQuantity(unit.yieldMilli ?? 1000));
  const [rows, setRows] = useState<Row[]>(
    unit.components.map((component) => ({
      unit: component.unit,
      quantity: plainQuantity(component.perMilli),
    })),
  );
  const [mode, setMode] = useState(unit.mode === "expanded" ? "expanded" : "stocked");
  const { run, running } = useSingleFlight();
  const custom = unit.catalogItemId === null;
  const yieldMilli = parseQuantity(yieldText);
  const components = rows.map((row) => ({ unit: row.unit, perMilli: parseQuantity(row.quantity) ?? 0 }));
  const ready =
    yieldMilli !== undefined &&
    yieldMilli > 0 &&
    rows.length > 0 &&
    components.every(({ perMilli }) => perMilli > 0);
  const offered = units.filter(
    (each) =>
      each.id !== unit.id &&
      each.archivedAt === null &&
      each.mode !== "expanded" &&
      !rows.some((row) => row.unit === each.id),
  );
  const unitOf = (id: string) => units.find((each) => each.id === id);

  async function save(payload: { components: typeof components; yieldMilli?: number; mode?: string }) {
    if (await submitWithApproval("inventory.update_unit", { stockUnitId: unit.id, ...payload })) onClose();
  }

  return (
    <Modal
      title={t("recipe_title", { name: nameOf(unit.id) })}
      onClose={onClose}
      onSubmit={() => ready && run("save", () => save({ components, yieldMilli, ...(custom && { mode }) }))}
      footer={
        <>
          {unit.components.length > 0 && (
            <Button
              variant="ghost"
              className="me-auto text-status-danger-fg"
              busy={running === "remove"}
              onClick={() => run("remove", () => save({ components: [] }))}
            >
              {t("remove_recipe")}
            </Button>
          )}
          <SubmitActions label={t("save")} onCancel={onClose} busy={running === "save"} disabled={!ready} />
        </>
      }
    >
      <Field label={t("batch_yield")}>
        <Input
          inputMode="decimal"
          value={yieldText}
          onValueChange={setYieldText}
          suffix={unitSymbol(unit.unit)}
          className="w-40"
        />
      </Field>
      <ul className="flex flex-col divide-y rounded-xl border" aria-label={t("components")}>
        {rows.map((row, index) => (
          <li key={row.unit} className="flex items-center gap-3 px-3 py-2">
            <span className="min-w-0 flex-1 truncate">{nameOf(row.unit)}</span>
            <Input
              aria-label={t("per_batch_of", { name: nameOf(row.unit) })}
              inputMode="decimal"
              className="w-32"
              suffix={unitSymbol(unitOf(row.unit)?.unit)}
              value={row.quantity}
              onValueChange={(quantity) => setRows(patchAt(rows, index, { quantity }))}
            />
            <IconButton
              icon={Trash2}
              label={t("remove_line")}
              onClick={() => setRows(removeAt(rows, index))}
            />
          </li>
        ))}
        {rows.length === 0 && <li className="p-3 text-caption text-fg-muted">{t("no_components")}</li>}
      </ul>
      <Field label={t("add_component")} hint={t("add_component_hint")}>
        <Combobox
          value={null}
          onChange={(id) => setRows([...rows, { unit: id, quantity: "1" }])}
          options={offered.map((each) => ({ value: each.id, label: nameOf(each.id) }))}
        />
      </Field>
      {custom && (
        <RadioCards
          aria-label={t("mode")}
          value={mode}
          onChange={setMode}
          options={optionsOf(["stocked", "expanded"], (kind) => t(`mode_${kind}`))}
        />
      )}
    </Modal>
  );
}

function MakeDialog({ unit, name, units, nameOf, onClose }: RecipeProps & { onClose(): void }) {
  const t = useT("tessaron.inventory");
  const fields = useSetting(deliveryFields);
  const [batches, setBatches] = useState("1");
  const [amount, setAmount] = useState<string>();
  const [lot, setLot] = useState("");
  const [expiresAt, setExpiresAt] = useState("");
  const yieldMilli = unit.yieldMilli ?? 0;
  const amountMilli = amount === undefined ? undefined : parseQuantity(amount);
  const batchCount = /^\d+$/.test(batches.trim()) ? Number(batches.trim()) : undefined;
  const madeMilli = amount === undefined ? (batchCount ?? 0) * yieldMilli : (amountMilli ?? 0);
  const { calendarDate: formatDate } = useDates();
  const expiryBad = fields.includes("expiry") && expiresAt.trim() !== "" && !isCalendarDate(expiresAt.trim());
  const ready =
    yieldMilli > 0 &&
    !expiryBad &&
    (amount === undefined
      ? batchCount !== undefined && batchCount >= 1
      : amountMilli !== undefined && amountMilli > 0);

  async function make() {
    const made = amount === undefined ? { batches: batchCount } : { madeMilli: amountMilli };
    const trimmedLot = fields.includes("lot") ? lot.trim() : "";
    const expiry = fields.includes("expiry") ? expiresAt.trim() : "";
    const payload = {
      stockUnitId: unit.id,
      ...made,
      ...(trimmedLot && { lot: trimmedLot }),
      ...(expiry && { expiresAt: expiry }),
    };
    if (await submitWithApproval("inventory.make", payload)) onClose();
  }

  return (
    <Modal
      title={t("make_title", { name })}
      onClose={onClose}
      act={{ label: t("make_confirm"), ready, run: make }}
    >
      {amount === undefined ? (
        <>
          <Field label={t("how_many_batches", { qty: quantityText(yieldMilli, unit.unit) })}>
            <Input
              autoFocus
              inputMode="numeric"
              className="w-32"
              value={batches}
              onValueChange={setBatches}
            />
          </Field>
          <Button variant="link" className="self-start px-0" onClick={() => setAmount("")}>
            {t("not_round")}
          </Button>
        </>
      ) : (
        <Field label={t("how_much_came_out")}>
          <Input
            autoFocus
            inputMode="decimal"
            className="w-40"
            suffix={unitSymbol(unit.unit)}
            value={amount}
            onValueChange={setAmount}
          />
        </Field>
      )}
      {(fields.includes("lot") || fields.includes("expiry")) && (
        <div className="grid grid-cols-2 gap-4">
          {fields.includes("lot") && (
            <Field label={t("lot")}>
              <Input limit={32} value={lot} onValueChange={setLot} />
            </Field>
          )}
          {fields.includes("expiry") && (
            <Field
              label={t("best_before_field")}
              error={expiryBad && t("expiry_bad", { example: formatDate(EXAMPLE_DATE) })}
            >
              <DateInput value={expiresAt} onChange={setExpiresAt} />
            </Field>
          )}
        </div>
      )}
      {madeMilli > 0 && yieldMilli > 0 && (
        <div className="rounded-xl border p-3">
          <p className="font-semibold">{t("makes_taking", { qty: quantityText(madeMilli, unit.unit) })}</p>
          <ul className="mt-1 text-fg-muted">
            {unit.components.map((component) => (
              <li key={component.unit} className="flex justify-between gap-3">
                <span>{nameOf(component.unit)}</span>
                <span className="tabular-nums">
                  {quantityText(
                    consumptionMilli(component.perMilli, madeMilli, yieldMilli),
                    units.find((each) => each.id === component.unit)?.unit,
                  )}
                </span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </Modal>
  );
}
