import { Bot } from "lucide-react";
import { useDates } from "@/domain/dates";
import { usePageAccess } from "@/domain/settings-page";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import type { DeviceView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { DeviceMenu } from "@/parts/device-menu";
import { Badge, Card, EmptyState, IconBadge, Section } from "@/ui";
import { actsAs } from "./door";

function AssistantRow({ device }: { device: DeviceView }) {
  const t = useT("tessaron.assistants");
  const dates = useDates();
  const { viewOnly } = usePageAccess();
  const staff = useNative(staffQuery).data;
  const person = staff && actsAs(device, staff);
  const { lastSeenAt } = device;

  return (
    <article aria-label={device.name} className="flex items-center gap-3">
      <IconBadge icon={Bot} tone={device.active ? "primary" : "neutral"} className="narrow:hidden" />
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-x-2 gap-y-1 pb-0.5">
          <span className="truncate font-semibold">{device.name}</span>
          {!device.active && <Badge tone="danger">{t("revoked")}</Badge>}
        </div>
        {device.active && staff && (
          <p className={person ? "text-caption text-fg-muted" : "text-caption text-status-warn-fg"}>
            {t("acts_as", { name: person?.name ?? t("acts_as_nobody") })}
          </p>
        )}
        <p className="text-caption text-fg-muted">
          {lastSeenAt ? t("last_seen", { when: dates.timeOrDateTime(lastSeenAt) }) : t("never_seen")}
        </p>
      </div>
      {!viewOnly && (
        <DeviceMenu device={device} isThisDevice={false} revokeDescription={t("revoke_description")} />
      )}
    </article>
  );
}

/** Those that may still connect first, each group by name. */
const byStanding = (a: DeviceView, b: DeviceView) =>
  Number(b.active) - Number(a.active) || a.name.localeCompare(b.name);

export function AssistantList({ assistants }: { assistants: DeviceView[] }) {
  const t = useT("tessaron.assistants");
  return (
    <Section title={t("list")} description={t("list_hint")}>
      {assistants.length === 0 ? (
        <EmptyState icon={Bot} title={t("none")} description={t("none_hint")} />
      ) : (
        <Card className="gap-4">
          {assistants.toSorted(byStanding).map((device) => (
            <AssistantRow key={device.id} device={device} />
          ))}
        </Card>
      )}
    </Section>
  );
}
