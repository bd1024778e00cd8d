import { useState } from "react";
import { toggleOf } from "@/domain/binding";
import { useMoney, useMoneyFormat } from "@/domain/money";
import { plainAmount } from "@/domain/money-format";
import { useT } from "@/i18n";
import { MoneyInput } from "@/parts/amount-inputs";
import { PageLink } from "@/parts/page-link";
import { Checkbox, FormRow, FormSection, ListRow, Segmented } from "@/ui";
import type { TabProps } from "./orders-settings";

const ACTS = ["void", "comp", "discount"] as const;
const MODES = ["never", "from", "always"] as const;

function modeOf(minor: number | undefined) {
  if (minor === undefined) return "never";
  return minor === 0 ? "always" : "from";
}

function Threshold({
  act,
  minor,
  onChange,
}: {
  act: string;
  minor: number | undefined;
  onChange(minor: number | undefined): void;
}) {
  const t = useT("tessaron.orders_settings");
  const money = useMoney();
  const { digits } = useMoneyFormat();
  // An empty box, or the "0" on the way to "0.50", counts as the smallest amount but stays as it was typed.
  const [typed, setTyped] = useState<{ minor: number | undefined }>();
  const mode = modeOf(minor);

  return (
    <FormRow label={t(`threshold_${act}`)} hint={t(`mode_${mode}_hint`, { amount: money(minor ?? 0) })}>
      <div className="flex flex-wrap gap-2">
        {mode === "from" && (
          <MoneyInput
            aria-label={t(`threshold_${act}_amount`)}
            className="w-32"
            placeholder={plainAmount(20 * 10 ** digits, digits)}
            value={typed ? typed.minor : minor}
            onBlur={() => setTyped(undefined)}
            onChange={(amount) => {
              setTyped({ minor: amount });
              onChange(amount || 1);
            }}
          />
        )}
        <Segmented
          options={MODES.map((value) => ({ value, label: t(`mode_${value}`) }))}
          value={mode}
          onChange={(chosen) => onChange({ never: undefined, from: minor || 1, always: 0 }[chosen])}
        />
      </div>
    </FormRow>
  );
}

export function ApprovalsTab(props: TabProps) {
  const t = useT("tessaron.orders_settings");
  const { draft, patch } = props;
  return (
    <>
      <FormSection title={t("approvals")} description={t("approvals_hint")}>
        {ACTS.map((act) => (
          <Threshold key={act} act={act} minor={draft[act]} onChange={(minor) => patch({ [act]: minor })} />
        ))}
        <Checkbox
          label={t("void_fired")}
          hint={t("void_fired_hint")}
          {...toggleOf(draft, patch, "voidFiredAlways")}
        />
      </FormSection>
      <FormSection>
        <ListRow
          title={t("who_approves")}
          description={t("who_approves_hint")}
          trailing={<PageLink page="staff">{t("open_staff")}</PageLink>}
        />
      </FormSection>
    </>
  );
}
