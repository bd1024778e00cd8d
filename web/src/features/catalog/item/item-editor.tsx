import { ArrowRight } from "lucide-react";
import { useState } from "react";
import { type CatalogField, fieldsInUse, useShape } from "@/domain/catalog/shape";
import type { CatalogItem } from "@/domain/catalog/types";
import { showFailure } from "@/domain/failures";
import { priceLists } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { useSettingsForm } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Button, Tabs } from "@/ui";
import { PaneForm } from "../browse/pane";
import type { SectionPlace } from "../document/edits";
import { useEditor } from "../editor-context";
import { BasicsTab } from "./basics-tab";
import { useSeesStock } from "./components-editor";
import { DetailsTab } from "./details-tab";
import { amountTyped, whatIsMissing } from "./item-form";
import { OptionsTab } from "./options-tab";
import { PricingTab } from "./pricing-tab";
import { StockTab } from "./stock-tab";
import { TagsTab } from "./tags-tab";
import { TranslationsTab } from "./translations-tab";
import { useItemForm } from "./use-item-form";

const TABS = {
  basics: BasicsTab,
  pricing: PricingTab,
  options: OptionsTab,
  details: DetailsTab,
  tags: TagsTab,
  stock: StockTab,
  translations: TranslationsTab,
};

type TabName = keyof typeof TABS;

export function ItemEditor({ place, stored }: { place: SectionPlace; stored: CatalogItem | undefined }) {
  const t = useT("tessaron.catalog");
  const { readOnly, show } = useEditor();
  const shape = useShape(place.brand);
  const { form, isDirty, saving, save, revert, edit, patch } = useItemForm(place, stored);
  const [tab, setTab] = useState<TabName>("basics");

  const fields = [...shape.fields, ...fieldsInUse(stored ? [stored] : [])];
  const shows = (field: CatalogField) => fields.includes(field);
  const offered: Partial<Record<TabName, boolean>> = {
    tags: shows("tags") || shows("spice") || shows("promotion"),
    stock: useSeesStock(),
  };
  const tabs = (Object.keys(TABS) as TabName[]).filter((name) => offered[name] ?? true);
  const next = tabs[tabs.indexOf(tab) + 1];
  const Panel = TABS[tab];

  const { lists } = useSetting(priceLists);
  const missing = whatIsMissing(form);
  // Said beside its box too; saving waits until it is an amount.
  const problem = missing ? t(missing) : amountTyped(form, lists);
  const discard = stored ? revert : () => show(place);
  useSettingsForm({
    isDirty: isDirty && !saving,
    ownButtons: true,
    problems: problem ? [problem] : [],
    submit: save,
    reset: discard,
  });

  return (
    <>
      <Tabs
        className="min-h-0 flex-1"
        tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))}
        value={tab}
        onChange={setTab}
      >
        <PaneForm key={tab}>
          <Panel brand={place.brand} stored={stored} form={form} shows={shows} edit={edit} patch={patch} />
        </PaneForm>
      </Tabs>
      {!readOnly && (
        <footer className="flex flex-wrap items-center justify-end gap-2 border-t pt-3">
          <p className="me-auto font-semibold text-caption text-status-warn-fg">
            {problem ?? (isDirty && t("unsaved"))}
          </p>
          {isDirty && (
            <Button variant="ghost" disabled={saving} onClick={discard}>
              {stored ? t("revert") : t("discard")}
            </Button>
          )}
          {!stored && next && (
            <Button variant="outline" onClick={() => setTab(next)}>
              {t("next")}
              <ArrowRight />
            </Button>
          )}
          <Button
            busy={saving}
            disabled={!isDirty || problem !== undefined}
            onClick={() => save().catch((error) => showFailure(error, t("toast_save_failed")))}
          >
            {t(`save_${shape.noun}`)}
          </Button>
        </footer>
      )}
    </>
  );
}
