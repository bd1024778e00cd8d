import { Lock, SlidersHorizontal } from "lucide-react";
import { useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import { Button, EmptyState, Page, PageHeader, Tabs } from "@/ui";
import { DayTab } from "./day/day-tab";
import { LogTab } from "./log/log-tab";
import { PreferencesDialog } from "./preferences-dialog";
import { SalesTab } from "./sales/sales-tab";
import { ServiceTab } from "./service/service-tab";
import { StaffTab } from "./staff/staff-tab";
import { TrendsTab } from "./trends/trends-tab";

const TABS = [
  { labelKey: "reports.tab_day", Panel: DayTab },
  { labelKey: "reports.tab_sales", Panel: SalesTab },
  { labelKey: "reports.tab_staff", Panel: StaffTab },
  { labelKey: "reports.tab_trends", Panel: TrendsTab },
  { labelKey: "reports.tab_service", Panel: ServiceTab },
  { labelKey: "event_log.tab", Panel: LogTab },
];

/** Only the chosen tab exists, so coming back to one starts it afresh. */
function ReportTabs({ today }: { today: string }) {
  const t = useT("tessaron");
  const [chosen, setChosen] = useState(0);
  const Panel = TABS[chosen]?.Panel ?? DayTab;
  return (
    <Tabs
      aria-label={t("reports.title")}
      className="min-h-0 flex-1 gap-3 *:data-[slot=tabs-row]:mx-5 *:[[role=tabpanel]]:gap-0 narrow:*:data-[slot=tabs-row]:mx-3"
      tabs={TABS.map(({ labelKey }, index) => ({ value: String(index), label: t(labelKey) }))}
      value={String(chosen)}
      onChange={(index) => setChosen(Number(index))}
    >
      <Panel today={today} />
    </Tabs>
  );
}

export function ReportsScreen() {
  const t = useT("tessaron.reports");
  const today = useBusinessDate();
  const allowed = useCan("reports.read");
  const [showsPreferences, setShowsPreferences] = useState(false);
  if (!allowed) return <EmptyState icon={Lock} title={t("managers_only")} />;

  return (
    <Page>
      <PageHeader
        className="min-h-0 pb-0"
        title={t("title")}
        actions={
          <Button variant="ghost" icon={SlidersHorizontal} onClick={() => setShowsPreferences(true)}>
            {t("prefs.button")}
          </Button>
        }
      />
      {today && <ReportTabs today={today} />}
      {showsPreferences && <PreferencesDialog onClose={() => setShowsPreferences(false)} />}
    </Page>
  );
}
