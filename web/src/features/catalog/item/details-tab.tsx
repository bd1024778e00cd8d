import { fieldOf } from "@/domain/binding";
import { weekdayName, weekOrder } from "@/domain/calendar";
import { useLocalized } from "@/domain/catalog/languages";
import { skuKey } from "@/domain/catalog/validation";
import { unlessEmpty } from "@/domain/lists";
import { unitSymbol } from "@/domain/measures";
import { useModule } from "@/domain/modules";
import { useSetting } from "@/domain/settings";
import { venueLocale } from "@/domain/venue/locale";
import { useLanguage, useT } from "@/i18n";
import { WeekEditor } from "@/parts/week-editor";
import { Field, FormGrid, FormSection, Input, Section } from "@/ui";
import { useEditor } from "../editor-context";
import { BarcodesField } from "./barcodes-field";
import { CountBox } from "./count-box";
import type { TabProps } from "./item-form";
import { PackagingSection } from "./packaging-section";

const SIZES = [
  { key: "netWeightGrams", field: "weight", text: "net_weight" },
  { key: "grossWeightGrams", field: "weight", text: "gross_weight" },
  { key: "volumeMl", field: "volume", text: "volume" },
] as const;

function SellingHours({ form, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const language = useLanguage();
  const ranges = form.item.sellingHours ?? [];
  const idleDays = weekOrder(useSetting(venueLocale).weekStart)
    .filter((weekday) => !ranges.some(({ day }) => day === weekday))
    .map((weekday) => weekdayName(weekday, language));

  function summary() {
    if (ranges.length === 0) return t("selling_hours_always");
    if (idleDays.length === 0) return t("selling_hours_hint");
    return t("selling_hours_not_on", { days: new Intl.ListFormat(language).format(idleDays) });
  }

  return (
    <Section title={t("field_sellingHours")} description={summary()}>
      <WeekEditor
        ranges={ranges}
        closedLabel={ranges.length > 0 ? t("selling_hours_off") : ""}
        onChange={(changed) => patch({ sellingHours: unlessEmpty(changed) })}
      />
    </Section>
  );
}

function More({ form: { item }, shows, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  if (!shows("minimumAge") && !shows("prepArea")) return null;
  return (
    <FormSection title={t("section_more")}>
      <FormGrid>
        {shows("minimumAge") && (
          <Field label={t("field_minimumAge")} hint={t("minimum_age_hint")}>
            <CountBox {...fieldOf(item, patch, "minimumAge")} />
          </Field>
        )}
        {shows("prepArea") && (
          <Field label={t("field_prepArea")} hint={t("prep_area_hint")}>
            <Input value={item.prepArea ?? ""} onValueChange={(prepArea) => patch({ prepArea })} />
          </Field>
        )}
      </FormGrid>
    </FormSection>
  );
}

function SkuField({ stored, form, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { catalog } = useEditor();
  const { itemCode = "" } = form.item;
  const key = skuKey(itemCode);
  const rival = key && catalog.entries.find(({ item }) => item !== stored && skuKey(item.itemCode) === key);
  return (
    <Field
      label={t("field_itemCode")}
      hint={t("sku_hint")}
      error={rival && t("sku_clash", { sku: itemCode.trim(), item: localized(rival.item.name) })}
    >
      <Input value={itemCode} onValueChange={(typed) => patch({ itemCode: typed })} />
    </Field>
  );
}

function Identity(props: TabProps) {
  const t = useT("tessaron.catalog");
  const { form, shows, patch } = props;
  const sizes = SIZES.filter(({ field }) => shows(field));
  if (!shows("itemCode") && !shows("barcodes") && sizes.length === 0) return null;
  return (
    <FormSection title={t("section_catalog")}>
      {shows("itemCode") && <SkuField {...props} />}
      {sizes.length > 0 && (
        <FormGrid className="sm:grid-cols-3">
          {sizes.map(({ key, field, text }) => (
            <Field key={key} label={t(`field_${text}`)} hint={t(`${text}_hint`)}>
              <CountBox
                suffix={field === "volume" && unitSymbol("ml")}
                value={form.item[key]}
                onChange={(size) => patch({ [key]: size })}
              />
            </Field>
          ))}
        </FormGrid>
      )}
      {shows("barcodes") && <BarcodesField {...props} />}
    </FormSection>
  );
}

export function DetailsTab(props: TabProps) {
  const t = useT("tessaron.catalog");
  const hasPackaging = useModule("packaging");
  return (
    <>
      {props.shows("sellingHours") && <SellingHours {...props} />}
      {hasPackaging && <PackagingSection {...props} />}
      <More {...props} />
      <Identity {...props} />
      {props.stored && (
        <Field label={t("section_internal_id")} hint={t("internal_id_hint")}>
          <Input readOnly className="text-caption" value={props.stored.id} />
        </Field>
      )}
    </>
  );
}
