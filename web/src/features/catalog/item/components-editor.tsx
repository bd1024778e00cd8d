import { X } from "lucide-react";
import { useMemo } from "react";
import { itemStockUnitId } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import type { StockComponentSpec } from "@/domain/catalog/types";
import { asInteger } from "@/domain/json-readers";
import { removeAt, replaceAt, unlessEmpty } from "@/domain/lists";
import { MILLI, parseQuantity, plainQuantity, unitSymbol } from "@/domain/measures";
import { useModule } from "@/domain/modules";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import { Combobox, IconButton, type Option } from "@/ui";
import { useEditor } from "../editor-context";
import { RequiredNumber } from "../options/required-number";
import { useStockUnits } from "./item-stock";

export function useSeesStock(): boolean {
  const mayRead = useCan("inventory.read");
  return useModule("inventory") && mayRead;
}

/** Every product but the one in hand, then the stock units that are no product. */
function useUnitChoices(ownUnit: string | undefined): Option[] {
  const t = useT("tessaron.catalog.stock");
  const localized = useLocalized();
  const { catalog, brandLabel } = useEditor();
  const units = useStockUnits();
  return useMemo(() => {
    const products = catalog.entries.map(({ brand, item }) => ({
      value: itemStockUnitId(brand, item.id),
      label: localized(item.name) || item.id,
      hint: catalog.brands.length > 1 ? brandLabel(brand) : undefined,
    }));
    const custom = (units ?? [])
      .filter(({ catalogItemId }) => !catalogItemId)
      .map(({ id, name, unit }) => ({
        value: id,
        label: name ?? id,
        hint: `${t("custom_unit")} · ${unitSymbol(unit)}`,
      }));
    return [...products.filter(({ value }) => value !== ownUnit), ...custom];
  }, [catalog, units, ownUnit, brandLabel, localized, t]);
}

interface ComponentsEditorProps {
  components: StockComponentSpec[] | undefined;
  ownUnit: string | undefined;
  hint: string;
  onChange(components: StockComponentSpec[] | undefined): void;
}

/** What selling a product, or choosing an option, takes from stock. */
export function ComponentsEditor({ components = [], ownUnit, hint, onChange }: ComponentsEditorProps) {
  const t = useT("tessaron.catalog.stock");
  const mayEdit = useCan("inventory.write");
  const units = useStockUnits();
  const choices = useUnitChoices(ownUnit);

  function renderRow({ unit, perMilli }: StockComponentSpec, index: number) {
    const counted = units?.find(({ id }) => id === unit);
    const name = choices.find(({ value }) => value === unit)?.label ?? counted?.name ?? unit;
    return (
      <div key={unit} className="flex items-center gap-2">
        <span className="min-w-0 flex-1 truncate font-semibold">{name}</span>×
        <RequiredNumber
          aria-label={t("per_label", { name })}
          className="w-32 text-end tabular-nums"
          disabled={!mayEdit}
          suffix={unitSymbol(counted?.unit)}
          text={plainQuantity(perMilli)}
          parse={(typed) => asInteger(parseQuantity(typed), 1)}
          onChange={(typed) => onChange(replaceAt(components, index, { unit, perMilli: typed }))}
        />
        {mayEdit && (
          <IconButton
            icon={X}
            label={t("remove")}
            onClick={() => onChange(unlessEmpty(removeAt(components, index)))}
          />
        )}
      </div>
    );
  }

  function add(unit: string) {
    if (!components.some((each) => each.unit === unit)) onChange([...components, { unit, perMilli: MILLI }]);
  }

  return (
    <div className="flex flex-col gap-2">
      {components.map(renderRow)}
      {mayEdit && (
        <Combobox
          aria-label={t("add_component")}
          placeholder={t("add_component")}
          className="max-w-80"
          options={choices}
          value={undefined}
          onChange={add}
        />
      )}
      <p className="text-caption text-fg-muted">{hint}</p>
    </div>
  );
}
