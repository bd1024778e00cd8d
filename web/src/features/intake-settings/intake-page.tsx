import { useState } from "react";
import { useSearchParams } from "react-router";
import { saveSettings } from "@/domain/settings";
import { type Draft, useDraft } from "@/domain/settings-page";
import { t as text, useT } from "@/i18n";
import { intakeHealth } from "@/services/intake/intake-health";
import { Banner, LoadingState, Tabs, toast, useClearOfNotices } from "@/ui";
import { ConnectionView } from "./connection-view";
import { type IntakeDraft, lacksMapping, saveOf } from "./draft";
import { HistoryTab } from "./history-tab";
import { ListingPage } from "./listing/listing-page";
import { useWhen } from "./listing-rows";
import { oldestRead, PlatformsTab } from "./platforms-tab";
import { ReceivingTab } from "./receiving-tab";
import { StatusTab } from "./status-tab";
import type { Unlocked } from "./unlocked";
import { type IntakeFacts, useIntakeFacts, useIntakeState } from "./use-intake";

const TABS = ["platforms", "history", "receiving", "status"] as const;
type Tab = (typeof TABS)[number];

const isTab = (value: string | null): value is Tab => TABS.includes(value as Tab);

async function save(draft: IntakeDraft) {
  const { entries, dropped } = saveOf(draft);
  await saveSettings(...entries);
  if (dropped.length === 0) return;
  const names = dropped.map((row) => row.bridgeVenueId);
  const [only] = names;
  toast.warning(
    names.length === 1 && only
      ? text("tessaron.intake_settings.dropped_single", { names: only })
      : text("tessaron.intake_settings.dropped_several", { count: names.length, names: names.join(", ") }),
  );
}

/** Settings → Order intake: the connection until intake runs, then its platforms, history, receiving and status. */
export function IntakePage() {
  const [query] = useSearchParams();
  const clear = useClearOfNotices<HTMLDivElement>();
  const listing = query.get("listing");
  return (
    <div {...clear} className="flex flex-col gap-5 transition-[margin]">
      {/* The settings stay mounted under a listing's page, so that a draft survives a look at a listing. */}
      <div hidden={listing !== null} className="flex flex-col gap-5">
        <IntakeSettings />
      </div>
      {listing && <ListingPage listingKey={listing} />}
    </div>
  );
}

function IntakeSettings() {
  const t = useT("tessaron.intake_settings");
  const facts = useIntakeFacts();
  const state = useIntakeState();
  const when = useWhen();
  const [unlocked, setUnlocked] = useState<Unlocked>();
  const [query, setQuery] = useSearchParams();
  const asked = query.get("subtab");
  const tab: Tab = isTab(asked) ? asked : "platforms";

  const health = intakeHealth({
    enabled: facts.on,
    isMaster: facts.isMaster,
    baseUrl: facts.stored.baseUrl,
    venueMap: facts.stored.venueMap,
    enrolled: facts.enrolled === true,
    state,
  });
  const live = facts.on && facts.configured && facts.enrolled === true;
  const allSavedMoved =
    facts.stored.venueMap.length > 0 &&
    facts.stored.venueMap.every(({ bridgeVenueId }) => state.streams[bridgeVenueId] === "out_of_scope");
  const edited = useDraft(facts.stored, {
    label: t("title"),
    save,
    problems: (current) => (lacksMapping(current, { live, allSavedMoved }) ? [t("needs_mapping")] : []),
  });

  if (facts.isMaster && facts.enrolled === undefined) return <LoadingState />;
  const connectionView = !facts.on || !facts.enrolled || !facts.configured || unlocked !== undefined;
  if (connectionView) return <ConnectionView facts={facts} unlocked={unlocked} setUnlocked={setUnlocked} />;

  const bridgeDown = health.issues.find((issue) => issue.key === "bridge_down");
  const oldest = oldestRead(
    state.platformVenuesAsOf,
    facts.stored.venueMap.map((row) => row.bridgeVenueId),
  );
  return (
    <div className="flex flex-col gap-5">
      {bridgeDown && (
        <Banner tone="danger">
          <p>{text("tessaron.intake_settings.health.bridge_down")}</p>
          {oldest && <p className="text-caption">{t("last_reported", { time: when(oldest) })}</p>}
        </Banner>
      )}
      <Tabs
        tabs={TABS.map((value) => ({ value, label: t(`tab_${value}`) }))}
        value={tab}
        onChange={(next) => setQuery({ subtab: next })}
      >
        <div className="flex flex-col gap-5 pt-4">
          <TabBody tab={tab} facts={facts} edited={edited} health={health} onFound={setUnlocked} />
        </div>
      </Tabs>
    </div>
  );
}

interface TabBodyProps {
  tab: Tab;
  facts: IntakeFacts;
  edited: Draft<IntakeDraft>;
  health: ReturnType<typeof intakeHealth>;
  onFound(unlocked: Unlocked): void;
}

function TabBody({ tab, facts, edited: { draft, setDraft, patch }, health, onFound }: TabBodyProps) {
  const t = useT("tessaron.intake_settings");
  if (tab === "receiving") return <ReceivingTab draft={draft} patch={patch} />;
  if (tab === "status") return <StatusTab facts={facts} health={health} />;
  if (!facts.isMaster) return <Banner tone="info">{t("master_only")}</Banner>;
  if (tab === "history") return <HistoryTab venueMap={facts.stored.venueMap} />;
  return <PlatformsTab facts={facts} draft={draft} setDraft={setDraft} onFound={onFound} />;
}
