import { useState } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import { unitSymbol } from "@/domain/measures";
import { useOfferedUnits } from "@/domain/offered-measures";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { Combobox, Field, Input, Modal, optionsOf, Segmented, Select } from "@/ui";
import { useBrandLabel } from "./named";
import type { NamedUnit } from "./shelf";

const NO_MEASURE = "";

export function TrackDialog({ rows, onClose }: { rows: NamedUnit[]; onClose(): void }) {
  const t = useT("tessaron.inventory");
  const catalog = useCatalog().data;
  const localized = useLocalized();
  const brandLabel = useBrandLabel();
  const measures = useOfferedUnits();
  const [kind, setKind] = useState<"product" | "custom">("product");
  const [product, setProduct] = useState<string>();
  const [name, setName] = useState("");
  const [unit, setUnit] = useState(NO_MEASURE);

  // A product whose tracking stopped is not tracked: tracking it again puts it back as it was.
  const tracked = new Set(rows.filter(({ unit }) => unit.archivedAt === null).map(({ unit }) => unit.id));
  const chosen = catalog?.entries.find(({ brand, item }) => `item:${brand}:${item.id}` === product);
  const alreadyTracked = product !== undefined && tracked.has(product);
  const ready = kind === "product" ? Boolean(chosen) && !alreadyTracked : name.trim() !== "";

  async function track() {
    const measure = unit ? { unit } : {};
    const payload =
      kind === "product" && chosen
        ? { brand: chosen.brand, catalogItemId: chosen.item.id, ...measure }
        : { name: name.trim(), ...measure };
    if (await submitWithApproval("inventory.track", payload)) onClose();
  }

  return (
    <Modal title={t("track_title")} onClose={onClose} act={{ label: t("track"), ready, run: track }}>
      <Segmented
        aria-label={t("track_kind")}
        value={kind}
        onChange={setKind}
        options={optionsOf(["product", "custom"], (kind) => t(`track_${kind}`))}
      />
      {kind === "product" ? (
        <Field label={t("product")} error={alreadyTracked && t("already_tracked")}>
          <Combobox
            value={product}
            onChange={setProduct}
            placeholder={t("add_line_placeholder")}
            options={(catalog?.entries ?? []).map(({ brand, item }) => ({
              value: `item:${brand}:${item.id}`,
              label: brandLabel(brand, localized(item.name)),
            }))}
          />
        </Field>
      ) : (
        <Field label={t("name")} hint={t("custom_hint")}>
          <Input limit={textLimits.commandText} value={name} onValueChange={setName} />
        </Field>
      )}
      <Field label={t("measure")}>
        <Select
          value={unit}
          onChange={setUnit}
          options={[{ value: NO_MEASURE, label: t("no_measure") }, ...optionsOf(measures, unitSymbol)]}
        />
      </Field>
    </Modal>
  );
}
