// Settings pages that exist to try the frame: a form with a rule, a save that fails, a module, a view-only page.

import { Blocks, Eye, Receipt, Weight } from "lucide-react";
import type { Feature, SettingsPage } from "@/domain/feature";
import { integerSetting, textSetting } from "@/domain/settings";
import { useDraft, usePageAccess, useSettingsDraft } from "@/domain/settings-page";
import type { IntegerSetting, TextSetting } from "@/native/settings";
import { FormRow, FormSection, Input, NumberInput, SwitchRow } from "@/ui";

// The probe's own keys, which the venue's declarations do not know.
const greeting: TextSetting = { key: "probe.greeting", form: "text", trimmed: false, audience: "everyone" };
const copies: IntegerSetting<number> = {
  key: "probe.copies",
  form: "integer",
  trimmed: true,
  fallback: 1,
  audience: "everyone",
};

const SETTINGS = { greeting: textSetting(greeting), copies: integerSetting(copies) };

function FormPage() {
  const { draft, patch } = useSettingsDraft(SETTINGS, {
    problems: ({ copies }) => (copies > 5 ? ["at most five copies"] : []),
  });
  const doomed = useDraft(false, {
    label: "The drawer",
    save: () => Promise.reject(new Error("the disk is full")),
  });
  return (
    <FormSection title="Receipt">
      <FormRow label="Greeting">
        <Input className="w-64" value={draft.greeting} onValueChange={(greeting) => patch({ greeting })} />
      </FormRow>
      <FormRow label="Copies">
        <NumberInput
          className="w-24"
          value={draft.copies}
          onChange={(copies) => patch({ copies: copies ?? 0 })}
        />
      </FormRow>
      <SwitchRow label="Fail to save" checked={doomed.draft} onChange={doomed.setDraft} />
    </FormSection>
  );
}

const AccessPage = () => <p>{usePageAccess().viewOnly ? "Looking" : "Editing"}</p>;

function page(
  id: string,
  labelKey: string,
  more: Partial<SettingsPage> & Pick<SettingsPage, "icon">,
): SettingsPage {
  return { id, labelKey, group: "hardware", order: 0, component: AccessPage, ...more };
}

export const feature: Feature = {
  screens: [
    {
      path: "/elsewhere",
      component: () => <h1>Elsewhere</h1>,
      navigation: { labelKey: "Elsewhere", icon: Blocks, order: 1 },
    },
  ],
  settingsPages: [
    page("probe-form", "Probe form", { icon: Receipt, component: FormPage }),
    page("probe-module", "Probe module", { icon: Weight, module: "scale" }),
    page("probe-access", "Probe access", { icon: Eye, editPermission: "fiscal.write" }),
  ],
};
