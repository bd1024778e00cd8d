import { Plus } from "lucide-react";
import { CATALOG_IMPORT_PATH } from "@/domain/catalog/paths";
import { usualDigits } from "@/domain/currencies";
import { declared } from "@/domain/feature";
import { patchAt } from "@/domain/lists";
import { DEFAULT_MONEY_FORMAT } from "@/domain/money-format";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { MoneyInput } from "@/parts/amount-inputs";
import { Button, Input, RadioCards, Section } from "@/ui";
import {
  type Answers,
  blankItem,
  type MenuSource,
  type StepProps,
  type TypedItem,
  typedItems,
} from "./answers";

/** Where each source leads, and the settings page that has to exist for it. */
const SOURCES: Record<MenuSource, { page: string; path: string }> = {
  type: { page: "catalog", path: settingsPath("catalog") },
  import: { page: "catalog", path: CATALOG_IMPORT_PATH },
  backoffice: { page: "backoffice", path: `${settingsPath("backoffice")}?connect` },
};

const hasPage = (id: string) => declared("settingsPages").some((page) => page.id === id);

export const hasFloorEditor = () => hasPage("floor");

/**
 * The place where the menu comes from while there is nothing to sell, else the floor's editor when its tables
 * are to be drawn, else the till.
 */
export function destination(answers: Answers): string {
  const { page, path } = SOURCES[answers.menuSource];
  if (typedItems(answers).length === 0 && hasPage(page)) return path;
  const drawsTables = answers.modules.includes("floor") && answers.openFloorEditor && hasFloorEditor();
  return drawsTables ? settingsPath("floor") : "/";
}

function FirstItems({ answers, answer }: StepProps) {
  const t = useT("tessaron.first_run");
  const { items, currency } = answers;
  const format = { ...DEFAULT_MONEY_FORMAT, currency, digits: usualDigits(currency) };

  return (
    <Section title={t("items_title")} description={t("items_hint")}>
      {items.map((item, index) => {
        const edit = (changes: Partial<TypedItem>) => answer({ items: patchAt(items, index, changes) });
        return (
          <div key={item.id} className="flex gap-2">
            <Input
              aria-label={t("item_name", { number: index + 1 })}
              placeholder={index === 0 ? t(`item_example_${answers.trade}`) : undefined}
              value={item.name}
              onValueChange={(name) => edit({ name })}
            />
            <MoneyInput
              aria-label={t("item_price", { number: index + 1 })}
              className="w-36 shrink-0"
              placeholder={t("price")}
              format={format}
              value={item.priceMinor}
              onChange={(priceMinor) => edit({ priceMinor })}
            />
          </div>
        );
      })}
      <Button
        variant="ghost"
        icon={Plus}
        className="self-start"
        onClick={() => answer({ items: [...items, blankItem()] })}
      >
        {t("item_add")}
      </Button>
    </Section>
  );
}

export function MenuStep({ answers, answer }: StepProps) {
  const t = useT("tessaron.first_run");
  const offered = (Object.keys(SOURCES) as MenuSource[]).filter(
    (source) => source === "type" || hasPage(SOURCES[source].page),
  );

  return (
    <>
      <RadioCards
        aria-label={t("menu_title")}
        className="sm:auto-cols-fr sm:grid-flow-col"
        options={offered.map((value) => ({
          value,
          label: t(`menu_${value}`),
          hint: t(`menu_${value}_hint`),
        }))}
        value={answers.menuSource}
        onChange={(menuSource) => answer({ menuSource })}
      />
      {answers.menuSource === "type" && <FirstItems answers={answers} answer={answer} />}
    </>
  );
}
