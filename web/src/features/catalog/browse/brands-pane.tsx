import { useT } from "@/i18n";
import { useEditor } from "../editor-context";
import { BrandCard } from "./cards";
import { CardGrid, Pane } from "./pane";

/** What is shown while nothing is selected. */
export function BrandsPane() {
  const t = useT("tessaron.catalog");
  const { document, readOnly } = useEditor();
  return (
    <Pane
      title={t("transfer_brands_label")}
      note={readOnly ? t("pick_something_locked") : t("pick_something")}
    >
      <CardGrid cards={document.brands.map((entry) => <BrandCard key={entry.brand} {...entry} />)} />
    </Pane>
  );
}
