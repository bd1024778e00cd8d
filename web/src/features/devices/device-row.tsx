import { Bot, ChefHat, type LucideIcon, Monitor, Pointer, Server, Tablet } from "lucide-react";
import { useDates } from "@/domain/dates";
import { shownDeviceName } from "@/domain/device";
import { eventTypeLabel } from "@/domain/event-description";
import { useCan } from "@/domain/session";
import { staffQuery } from "@/domain/staff";
import { useUpdatePossible } from "@/domain/update/possible";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { DeviceMenu } from "@/parts/device-menu";
import { Badge, IconBadge, type Tone, typed } from "@/ui";
import { type DeviceFacts, devicesBehind, type Presence } from "./facts";
import { UpdateRequestButton } from "./update-request";

const ROLE_ICONS: Record<string, LucideIcon> = {
  master: Server,
  terminal: Tablet,
  kds: ChefHat,
  display: Monitor,
  kiosk: Pointer,
  agent: Bot,
};

const PLATFORMS: Record<string, string> = {
  android: "Android",
  ios: "iOS",
  linux: "Linux",
  macos: "macOS",
  windows: "Windows",
};

const PRESENCE_TONES: Partial<Record<Presence, Tone>> = {
  this_device: "primary",
  connected: "ok",
  revoked: "danger",
};

const joined = (pieces: unknown[]) => pieces.filter(Boolean).join(" · ");

/** What the device is, who is on it, and what it last did: a line each, some of them empty. */
function useDescription({ device, presence, connection, version }: DeviceFacts): string[] {
  const t = useT("tessaron.devices");
  const dates = useDates();
  const staff = useNative(staffQuery).data ?? [];
  const nameOf = (id?: string | null) => staff.find((member) => member.id === id)?.name;

  const { role, model, platform, lastAction, lastSeenAt } = device;
  const signedIn = nameOf(connection?.staffId);
  const actsAs = nameOf(device.actorStaffId);
  const isElsewhere = presence !== "this_device" && presence !== "connected";
  return [
    joined([
      role in ROLE_ICONS ? t(`role_${role}`) : role,
      model,
      platform && (PLATFORMS[platform] ?? platform),
      version && t("version", { version }),
      connection?.address,
    ]),
    joined([
      signedIn &&
        connection?.signedInAt &&
        t("signed_in", { name: signedIn, when: dates.timeOrDateTime(connection.signedInAt) }),
      actsAs && t("acts_as", { name: actsAs }),
      isElsewhere && lastSeenAt && t("last_seen", { when: dates.timeOrDateTime(lastSeenAt) }),
    ]),
    joined(
      lastAction
        ? [
            t("last_action", { what: eventTypeLabel(lastAction.eventType) }),
            nameOf(lastAction.staffId),
            dates.timeOrDateTime(lastAction.at),
          ]
        : [],
    ),
  ];
}

export function DeviceRow(facts: DeviceFacts) {
  const t = useT("tessaron.devices");
  const { device, presence, standing } = facts;
  const name = shownDeviceName(device);
  const lines = useDescription(facts).filter(Boolean);
  const isLive = presence === "this_device" || presence === "connected";
  // A master that cannot update itself asks no device to: the venue's builds move on by their packages.
  const isUpdatePossible = useUpdatePossible() === true;
  const mayAskToUpdate = useCan("devices.write") && isUpdatePossible && devicesBehind([facts]).length > 0;
  const updateButton = (
    <UpdateRequestButton
      deviceId={device.id}
      size="sm"
      label={t("update")}
      asked={t("update_asked", { name: typed(name) })}
    />
  );
  const isOutOfStep =
    (presence === "connected" || presence === "away") && (standing === "behind" || standing === "ahead");
  // It follows no longer: it holds an event of this master's that its build cannot apply.
  const hasStopped = presence === "connected" && facts.connection?.stoppedAtSeq != null;

  return (
    <article aria-label={name} className="flex items-center gap-3">
      <IconBadge
        icon={ROLE_ICONS[device.role] ?? Tablet}
        tone={isLive ? "primary" : "neutral"}
        className="narrow:hidden"
      />
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-x-2 gap-y-1 pb-0.5">
          <span className="truncate font-semibold">{typed(name)}</span>
          {presence !== "assistant" && (
            <Badge tone={PRESENCE_TONES[presence]} dot={presence === "connected"}>
              {t(`presence_${presence}`)}
            </Badge>
          )}
          {hasStopped ? (
            // Longer than the other badges in most languages: on a phone it wraps rather than running off the card.
            <Badge tone="danger" className="h-auto min-h-6 shrink whitespace-normal py-0.5">
              {t("standing_stopped")}
            </Badge>
          ) : (
            isOutOfStep && <Badge tone="warn">{t(`standing_${standing}`)}</Badge>
          )}
        </div>
        {lines.map((line) => (
          <p key={line} className="break-words text-caption text-fg-muted">
            {line}
          </p>
        ))}
        {mayAskToUpdate && <div className="pt-2 not-narrow:hidden">{updateButton}</div>}
      </div>
      {mayAskToUpdate && <div className="narrow:hidden">{updateButton}</div>}
      <DeviceMenu device={device} isThisDevice={presence === "this_device"} />
    </article>
  );
}
