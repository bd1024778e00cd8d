import { useState } from "react";
import { useT } from "@/i18n";
import { Badge, Section, Segmented } from "@/ui";
import { Cover, Doorway } from "./backdrop";
import { LockScreen } from "./lock-screen";
import { Roster } from "./roster";
import type { IdleMode } from "./security-settings";

const VIEWS = ["start", "screensaver", "lock"] as const;

/** The real screens, small and inert, with made-up people. */
export function LockPreview({ hasCover, mode }: { hasCover: boolean; mode: IdleMode }) {
  const t = useT();
  const [view, setView] = useState<(typeof VIEWS)[number]>("start");
  const manager = { id: "1", name: t("tessaron.lockscreen.sample_manager"), role: "manager" };
  const cashier = { id: "2", name: t("tessaron.lockscreen.sample_cashier"), role: "cashier" };
  const inUse = view === "start" || view === mode;

  const screens = {
    start: hasCover ? (
      <Cover prompt={t("tessaron.lock.cover_touch_to_begin")} />
    ) : (
      <Doorway>
        <Roster members={[manager, cashier]} />
      </Doorway>
    ),
    screensaver: <Cover prompt={t("tessaron.lock.screensaver_wake")} />,
    lock: <LockScreen person={cashier} />,
  };

  return (
    <Section
      title={t("tessaron.lockscreen.preview")}
      actions={
        <>
          <Badge dot tone={inUse ? "ok" : "neutral"}>
            {inUse ? t("tessaron.lockscreen.in_use") : t("tessaron.lockscreen.not_in_use")}
          </Badge>
          <Segmented
            aria-label={t("tessaron.lockscreen.preview")}
            options={VIEWS.map((value) => ({ value, label: t(`tessaron.lockscreen.preview_${value}`) }))}
            value={view}
            onChange={setView}
          />
        </>
      }
    >
      <div inert aria-hidden className="overflow-hidden rounded-xl border">
        <div className="h-168" style={{ zoom: 0.6 }}>
          {screens[view]}
        </div>
      </div>
    </Section>
  );
}
