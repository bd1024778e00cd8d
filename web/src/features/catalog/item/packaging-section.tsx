import { useLocalized } from "@/domain/catalog/languages";
import type { CatalogItem, PackagingRef } from "@/domain/catalog/types";
import { asInteger } from "@/domain/json-readers";
import { unlessEmpty } from "@/domain/lists";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Checkbox, Field, FormRow, FormSection, Select } from "@/ui";
import { useEditor } from "../editor-context";
import { RequiredNumber } from "../options/required-number";
import type { TabProps } from "./item-form";

const CLASSES = ["container", "cup", "deposit"] as const;

function CarriedRow({ packaging, form, patch }: TabProps & { packaging: CatalogItem }) {
  const t = useT("tessaron.catalog");
  const money = useMoney();
  const localized = useLocalized();
  const carried = form.item.packagingItems ?? [];
  const own = carried.find(({ itemId }) => itemId === packaging.id);
  const set = (refs: PackagingRef[]) => patch({ packagingItems: unlessEmpty(refs) });

  return (
    <div className="flex items-center justify-between gap-4">
      <Checkbox
        label={`${localized(packaging.name)} · ${money(packaging.priceMinor)}`}
        checked={own !== undefined}
        onChange={(on) =>
          set(on ? [...carried, { itemId: packaging.id }] : carried.filter((ref) => ref !== own))
        }
      />
      {own && (
        <div className="flex items-center gap-2 whitespace-nowrap text-caption text-fg-muted">
          {t("packaging_qty")}
          <RequiredNumber
            aria-label={t("packaging_qty")}
            className="w-16 text-center"
            text={String(own.qty ?? 1)}
            parse={(typed) => asInteger(Number(typed), 1)}
            onChange={(qty) =>
              set(carried.map((ref) => (ref === own ? { ...ref, qty: asInteger(qty, 2) } : ref)))
            }
          />
        </div>
      )}
    </div>
  );
}

export function PackagingSection(props: TabProps) {
  const t = useT("tessaron.catalog");
  const { catalog } = useEditor();
  const { stored, form, patch } = props;
  const { packagingClass } = form.item;
  const choices = catalog.entries.filter(({ item }) => item.packagingClass && item !== stored);

  return (
    <FormSection title={t("section_packaging")} description={t("packaging_hint")}>
      <FormRow label={t("packaging_class")} hint={t("packaging_class_hint")}>
        <Select<(typeof CLASSES)[number] | "">
          className="w-72"
          options={[
            { value: "", label: t("packaging_class_none") },
            ...CLASSES.map((value) => ({ value, label: t(`packaging_class_${value}`) })),
          ]}
          value={packagingClass ?? ""}
          onChange={(chosen) => patch({ packagingClass: chosen || undefined, packagingItems: undefined })}
        />
      </FormRow>
      {!packagingClass && (
        <Field
          label={t("packaging_carries")}
          hint={choices.length > 0 ? t("packaging_carries_hint") : t("packaging_carries_none")}
        >
          {choices.map(({ brand, item }) => (
            <CarriedRow key={`${brand}/${item.id}`} {...props} packaging={item} />
          ))}
        </Field>
      )}
    </FormSection>
  );
}
