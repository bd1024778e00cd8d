import { BellRing, Monitor, Printer, Route } from "lucide-react";
import { useMemo } from "react";
import { toggleOf } from "@/domain/binding";
import { failureText } from "@/domain/failures";
import { saveSettings, useSettingsStore } from "@/domain/settings";
import { useDraft, usePageAccess, usePageTab } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Button, Card, FormSection, SwitchRow, Tabs, toast } from "@/ui";
import { STATIONS_FIELDS } from "./fields";
import { formChanges, isConfigured, type StationsForm, stationProblems, storedForm } from "./form";
import { RoutingTab } from "./routing-tab";
import { ScreensTab } from "./screens-tab";
import { StationsTab } from "./stations-tab";

export interface TabProps {
  form: StationsForm;
  patch(changes: Partial<StationsForm>): void;
}

const PANELS = { stations: StationsTab, routing: RoutingTab, screens: ScreensTab };
type Tab = keyof typeof PANELS;

const save = (form: StationsForm) => saveSettings(...formChanges(form));

export function StationsPage() {
  const t = useT("tessaron.stations");
  const texts = useSettingsStore();
  // biome-ignore lint/correctness/useExhaustiveDependencies: storedForm reads the texts
  const stored = useMemo(storedForm, [texts]);
  const { draft, patch, isDirty } = useDraft(stored, {
    label: t("title"),
    save,
    problems: (form) => stationProblems(form).map(({ text, key }) => text ?? t(key ?? "")),
  });
  const { tabs, tab, setTab } = usePageTab(STATIONS_FIELDS);
  const { viewOnly } = usePageAccess();

  async function turnOn() {
    if (isDirty) return patch({ enabled: true });
    try {
      await save({ ...stored, enabled: true });
      toast.success(t("turned_on"));
    } catch (error) {
      toast.error(failureText(error, t("save_failed")));
    }
  }

  return (
    <div className="flex flex-col gap-5">
      <FormSection>
        <SwitchRow
          label={t("enable")}
          hint={t(draft.enabled ? "switch_on" : "switch_off")}
          disabled={viewOnly}
          {...toggleOf(draft, patch, "enabled")}
        />
      </FormSection>
      {!draft.enabled && !stored.enabled ? (
        <Offer configured={isConfigured()} disabled={viewOnly} onTurnOn={turnOn} />
      ) : (
        <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
          <Panel tab={tab} form={draft} patch={patch} />
        </Tabs>
      )}
    </div>
  );
}

function Panel({ tab, ...props }: TabProps & { tab: Tab }) {
  const Chosen = PANELS[tab];
  return <Chosen {...props} />;
}

const POINTS = [
  ["screens", Monitor],
  ["printers", Printer],
  ["routing", Route],
  ["pass", BellRing],
] as const;

function Offer({
  configured,
  disabled,
  onTurnOn,
}: {
  configured: boolean;
  disabled: boolean;
  onTurnOn(): void;
}) {
  const t = useT("tessaron.stations");
  if (configured)
    return (
      <Card className="flex flex-col items-start gap-3 p-6">
        <h2 className="font-bold text-title">{t("title")}</h2>
        <p className="text-fg-muted">{t("off_configured")}</p>
        <Button disabled={disabled} onClick={onTurnOn}>
          {t("turn_back_on")}
        </Button>
      </Card>
    );
  return (
    <Card className="flex flex-col gap-5 p-6">
      <div className="flex flex-col gap-2">
        <h2 className="text-balance font-bold text-title">{t("offer_title")}</h2>
        <p className="max-w-2xl text-fg-muted">{t("offer_body")}</p>
      </div>
      <ul className="grid gap-4 sm:grid-cols-2">
        {POINTS.map(([point, Icon]) => (
          <li key={point} className="flex gap-3">
            <span className="grid size-10 shrink-0 place-items-center rounded-lg bg-primary-soft text-primary-fg">
              <Icon />
            </span>
            <span>
              <span className="block font-semibold">{t(`point_${point}`)}</span>
              <span className="text-caption text-fg-muted">{t(`point_${point}_body`)}</span>
            </span>
          </li>
        ))}
      </ul>
      <div className="flex flex-wrap items-center gap-4">
        <Button size="lg" disabled={disabled} onClick={onTurnOn}>
          {t("turn_on")}
        </Button>
        <p className="max-w-md text-caption text-fg-muted">{t("offer_foot")}</p>
      </div>
    </Card>
  );
}
