import { CircleHelp } from "lucide-react";
import { useState } from "react";
import { useT } from "@/i18n";
import { Checkbox, Field, IconButton, Select } from "@/ui";
import { type BrandChoice, type BrandPick, singleOf, toggleBrand } from "./picks";

interface BrandPickerProps {
  pick: BrandPick | undefined;
  brands: readonly BrandChoice[];
  onChange(pick: BrandPick): void;
  disabled?: boolean;
}

/** The brands one storefront's orders book to: one, or several with the brand that takes what is unmatched. */
export function BrandPicker({ pick, brands, onChange, disabled }: BrandPickerProps) {
  const t = useT("tessaron.intake_settings");
  const [several, setSeveral] = useState((pick?.brands.length ?? 0) > 1);
  const [helping, setHelping] = useState(false);
  const current = pick ?? { brands: [], fallbackBrand: "" };
  const options = brands.map((brand) => ({ value: brand.slug, label: brand.name }));

  if (brands.length === 0) return <p className="text-caption text-fg-muted">{t("no_brands")}</p>;

  return (
    <div className="flex flex-col gap-3">
      {several ? (
        <fieldset className="flex flex-col gap-1" aria-label={t("brands")}>
          {brands.map((brand) => (
            <Checkbox
              key={brand.slug}
              label={brand.name}
              disabled={disabled}
              checked={current.brands.includes(brand.slug)}
              onChange={(on) => onChange(toggleBrand(current, brand.slug, on))}
            />
          ))}
        </fieldset>
      ) : (
        <Field label={t("brand")}>
          <Select
            placeholder={t("pick_brand")}
            disabled={disabled}
            options={options}
            value={current.brands[0] ?? null}
            onChange={(slug) => onChange({ brands: [slug], fallbackBrand: slug })}
          />
        </Field>
      )}
      {brands.length > 1 && (
        <Checkbox
          label={t("several_brands")}
          disabled={disabled}
          checked={several}
          onChange={(on) => {
            setSeveral(on);
            if (!on) onChange(singleOf(current));
          }}
        />
      )}
      {several && current.brands.length >= 2 && (
        <div className="flex flex-col gap-1">
          <div className="flex items-end gap-2">
            <Field label={t("unmatched_to")} className="flex-1">
              <Select
                disabled={disabled}
                options={options.filter((option) => current.brands.includes(option.value))}
                value={current.fallbackBrand}
                onChange={(fallbackBrand) => onChange({ ...current, fallbackBrand })}
              />
            </Field>
            <IconButton
              variant="ghost"
              icon={CircleHelp}
              label={t("unmatched_help")}
              aria-expanded={helping}
              onClick={() => setHelping(!helping)}
            />
          </div>
          {helping && <p className="text-caption text-fg-muted">{t("unmatched_hint")}</p>}
        </div>
      )}
    </div>
  );
}
