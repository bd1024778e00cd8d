import { X } from "lucide-react";
import { useState } from "react";
import { resolveText } from "@/domain/localized";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { ALLERGENS, allergenSlugOf } from "@/parts/allergens";
import { Slot } from "@/parts/slot";
import { Button, Field, FormRow, IconButton, List, Section, SwitchRow, TONE_TEXT } from "@/ui";
import { Thumbnail } from "../browse/item-marks";
import { namesakeOf } from "../document/namesakes";
import { useEditor } from "../editor-context";
import { useEditedLanguages } from "../languages";
import { TranslationArea, TranslationInput } from "../translation-input";
import type { TabProps } from "./item-form";
import { useItemStock } from "./item-stock";
import { WordChips } from "./word-chips";

function PhotoRow({ form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const [picking, setPicking] = useState(false);
  return (
    <FormRow label={t("section_photo")} hint={t("photo_hint")}>
      <Thumbnail url={item.imageUrl} className="size-14" />
      <Button variant="outline" onClick={() => setPicking(true)}>
        {item.imageUrl ? t("photo_replace") : t("photo_choose")}
      </Button>
      {item.imageUrl && (
        <IconButton icon={X} label={t("photo_remove")} onClick={() => patch({ imageUrl: undefined })} />
      )}
      {picking && (
        <Slot
          of={slots.picturePicker}
          title={t("photo_picker_title")}
          onPick={(imageUrl) => patch({ imageUrl })}
          onClose={() => setPicking(false)}
        />
      )}
    </FormRow>
  );
}

export function BasicsTab(props: TabProps) {
  const t = useT("tessaron.catalog");
  const allergenName = useT("tessaron.allergens");
  const { brand, stored, form, shows, patch } = props;
  const { item } = form;
  const { base } = useEditedLanguages();
  const { tracked } = useItemStock(brand, item.id);
  const { document, brandLabel } = useEditor();
  const namesake = namesakeOf(document, brand, item);

  return (
    <>
      <Field
        label={t("field_name")}
        hint={
          namesake && (
            <span className={TONE_TEXT.warn}>
              {t("namesake_warn", {
                brand: brandLabel(brand),
                name: resolveText(namesake.item.name, base),
                section: resolveText(namesake.section.title, base),
              })}
            </span>
          )
        }
      >
        <TranslationInput
          autoFocus={!stored || !matchMedia("(pointer: coarse)").matches}
          tag={base}
          text={item.name}
          placeholder={resolveText(item.name)}
          onChange={(name) => patch({ name })}
        />
      </Field>
      <Field label={t("field_description")} hint={t("description_hint")}>
        <TranslationArea
          tag={base}
          text={item.description}
          onChange={(description) => patch({ description })}
        />
      </Field>
      <List>
        <SwitchRow
          label={t("in_stock_label")}
          hint={tracked ? `${t("in_stock_hint")} ${t("stock.in_stock_tracked")}` : t("in_stock_hint")}
          checked={item.inStock !== false}
          onChange={(inStock) => patch({ inStock })}
        />
        <SwitchRow
          label={t("active_label")}
          hint={t("active_hint")}
          checked={item.active !== false}
          onChange={(active) => patch({ active: active ? undefined : false })}
        />
        <PhotoRow {...props} />
      </List>
      {shows("allergens") && (
        <Section title={t("field_allergens")} description={t("allergens_hint")}>
          <WordChips
            choices={ALLERGENS.map(({ slug, icon }) => ({ word: slug, label: allergenName(slug), icon }))}
            words={item.allergens?.map(allergenSlugOf)}
            onChange={(allergens) => patch({ allergens })}
          />
        </Section>
      )}
    </>
  );
}
