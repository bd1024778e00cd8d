import { BookOpenText, Plus } from "lucide-react";
import { useT } from "@/i18n";
import { Button, EmptyState } from "@/ui";
import { useEditor } from "../editor-context";
import { BrandCard } from "./cards";
import { CardGrid, Pane } from "./pane";

/** What is shown while nothing is selected. */
export function BrandsPane() {
  const t = useT("tessaron.catalog");
  const { document, readOnly, addCategory } = useEditor();
  const [first, second] = document.brands;

  if (!readOnly && first?.sections.length === 0 && !second) {
    return (
      <EmptyState
        icon={BookOpenText}
        tone="primary"
        title={t("start_title")}
        description={t("start_hint")}
        action={
          <Button icon={Plus} onClick={() => addCategory(first.brand)}>
            {t("start_button")}
          </Button>
        }
      />
    );
  }
  return (
    <Pane
      title={t("transfer_brands_label")}
      note={readOnly ? t("pick_something_locked") : t("pick_something")}
    >
      <CardGrid cards={document.brands.map((entry) => <BrandCard key={entry.brand} {...entry} />)} />
    </Pane>
  );
}
