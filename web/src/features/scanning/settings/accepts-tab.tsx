import { useState } from "react";
import { fieldOf, toggleOf } from "@/domain/binding";
import { plainQuantity } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Button, FormRow, FormSection, Input, Select, SwitchRow } from "@/ui";
import { LABEL_PRESETS, layoutProblem, readStoreLabel } from "../codes/labels";
import { RECOGNIZERS, type RecognizerId } from "../codes/ticket";
import { activeRecognizers, readList } from "../settings";
import type { TabProps } from "./props";

function LabelTest({ layout, decimals }: { layout: string; decimals: number }) {
  const t = useT("tessaron.scanning_settings");
  const money = useMoney();
  const [code, setCode] = useState("");
  const reading = code.trim() ? readStoreLabel(code, layout, decimals) : undefined;
  let verdict = "";
  if (code.trim() && !reading) verdict = t("label_unreadable");
  else if (reading?.qtyMilli !== undefined)
    verdict = t("label_amount", {
      code: reading.itemCode,
      amount: plainQuantity(reading.qtyMilli),
    });
  else if (reading?.priceMinor !== undefined)
    verdict = t("label_price", { code: reading.itemCode, price: money(reading.priceMinor) });
  return (
    <FormRow label={t("test_label")} hint={verdict || t("test_label_hint")}>
      <Input className="w-64 font-mono" inputMode="numeric" value={code} onValueChange={setCode} />
    </FormRow>
  );
}

export function AcceptsTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.scanning_settings");
  const on = activeRecognizers(draft.recognizers);
  const problem = layoutProblem(draft.labelLayout);
  const [sources, setSources] = useState(draft.sources.join(", "));

  function toggle(id: RecognizerId, wanted: boolean) {
    const next = RECOGNIZERS.filter((each) => (each === id ? wanted : on.includes(each)));
    // An empty list would mean every recognizer, so the last one cannot be switched off.
    if (next.length > 0) patch({ recognizers: next });
  }

  return (
    <>
      <FormSection title={t("recognizers")} description={t("recognizers_hint")}>
        {RECOGNIZERS.map((id) => (
          <SwitchRow
            key={id}
            label={t(`recognizer_${id}`)}
            checked={on.includes(id)}
            disabled={on.length === 1 && on.includes(id)}
            onChange={(wanted) => toggle(id, wanted)}
          />
        ))}
        <SwitchRow
          label={t("confirm")}
          hint={t("confirm_hint")}
          {...toggleOf(draft, patch, "confirmOnAdd")}
        />
      </FormSection>
      <FormSection title={t("handoff")} description={t("handoff_hint")}>
        <FormRow label={t("sources")} hint={t("sources_hint")}>
          <Input
            className="w-64"
            value={sources}
            onValueChange={(text) => {
              setSources(text);
              patch({ sources: readList(text) });
            }}
          />
        </FormRow>
        <FormRow label={t("host")} hint={t("host_hint")}>
          <Input
            className="w-64"
            value={draft.handoffHost}
            onValueChange={(handoffHost) => patch({ handoffHost })}
          />
        </FormRow>
      </FormSection>
      <FormSection title={t("labels")} description={t("labels_hint")}>
        <FormRow label={t("layout")} hint={t(problem ? `layout_problem.${problem}` : "layout_hint")}>
          <div className="flex flex-col gap-2">
            <Input
              className="w-64 font-mono uppercase"
              aria-invalid={problem !== undefined && problem !== "empty"}
              value={draft.labelLayout}
              onValueChange={(labelLayout) => patch({ labelLayout: labelLayout.toUpperCase() })}
            />
            <div className="flex flex-wrap gap-1">
              {LABEL_PRESETS.map((preset) => (
                <Button
                  key={preset}
                  size="sm"
                  variant="outline"
                  className="font-mono"
                  onClick={() => patch({ labelLayout: preset })}
                >
                  {preset}
                </Button>
              ))}
            </div>
          </div>
        </FormRow>
        <FormRow label={t("decimals")}>
          <Select<number>
            className="w-28"
            options={[0, 1, 2, 3].map((value) => ({ value, label: String(value) }))}
            {...fieldOf(draft, patch, "labelWeightDecimals")}
          />
        </FormRow>
        {!problem && <LabelTest layout={draft.labelLayout} decimals={draft.labelWeightDecimals} />}
        <SwitchRow
          label={t("price_wins")}
          hint={t("price_wins_hint")}
          {...toggleOf(draft, patch, "labelPriceWins")}
        />
      </FormSection>
    </>
  );
}
