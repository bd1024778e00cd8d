import { ordering } from "@/domain/orders/settings";
import { storedText } from "@/domain/settings";
import { usePageTab } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { FormRow, FormSection, Segmented, SwitchRow, Tabs } from "@/ui";
import { asksSecondName, customerOptions, KINDS } from "../options";
import { CUSTOMERS_FIELDS } from "./fields";
import { GroupsTab } from "./groups-tab";
import { IdsTab } from "./ids-tab";
import { useOption } from "./use-option";

const PANELS = { module: ModuleTab, form: FormTab, ids: IdsTab, groups: GroupsTab };

export function CustomersPage() {
  const t = useT("tessaron.customers.settings");
  const { tabs, tab, setTab } = usePageTab(CUSTOMERS_FIELDS);
  const Panel = PANELS[tab];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Panel />
    </Tabs>
  );
}

function ModuleTab() {
  const t = useT("tessaron.customers.settings");
  const [enabled, setEnabled] = useOption(customerOptions.enabled);
  const [reminds, setReminds] = useOption(ordering.requireCustomer);
  return (
    <FormSection>
      <SwitchRow label={t("enabled")} hint={t("enabled_hint")} checked={enabled} onChange={setEnabled} />
      <SwitchRow
        label={t("require_label")}
        hint={t("require_label_hint")}
        disabled={!enabled}
        checked={reminds}
        onChange={setReminds}
      />
    </FormSection>
  );
}

function FormTab() {
  const t = useT("tessaron.customers");
  const [secondName, setSecondName] = useOption(customerOptions.secondName);
  const [defaultKind, setDefaultKind] = useOption(customerOptions.defaultKind);
  return (
    <FormSection>
      <SwitchRow
        label={t("settings.second_name")}
        hint={t("settings.second_name_hint")}
        checked={storedText(customerOptions.secondName) ? secondName : asksSecondName()}
        onChange={setSecondName}
      />
      <FormRow label={t("settings.default_kind")} hint={t("settings.default_kind_hint")}>
        <Segmented
          options={KINDS.map((kind) => ({ value: kind, label: t(`kind_${kind}`) }))}
          value={defaultKind}
          onChange={setDefaultKind}
        />
      </FormRow>
    </FormSection>
  );
}
