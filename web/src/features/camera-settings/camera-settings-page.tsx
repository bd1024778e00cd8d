// Settings → Cameras. On the master: the module, who may look, where live video runs, the camera sources and
// the venue's cameras. On a device that resolves streams itself: only its own secrets for the sources.

import { useState } from "react";
import { product } from "@/base/product";
import { livePlan } from "@/domain/cameras/live-plan";
import { type CameraEntry, type CameraSettings, useCameraSettings } from "@/domain/cameras/settings";
import { deviceId, useIsMaster, useProfile } from "@/domain/device";
import { runsTableService } from "@/domain/floor";
import { isModuleOn } from "@/domain/modules";
import { pairedDevicesQuery } from "@/domain/network";
import { useSettingsStore } from "@/domain/settings";
import { staffQuery, useRoleLabel } from "@/domain/staff";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import {
  AddButton,
  Button,
  Card,
  Checkboxes,
  CommittedText,
  EmptyState,
  FormRow,
  FormSection,
  LoadingState,
  Section,
  Select,
  SwitchRow,
} from "@/ui";
import { ProviderCard } from "./provider-card";
import { RestreamerCheck } from "./restreamer-check";
import { newProvider, saveCameras, useMaskedSecrets, withCamera } from "./use-venue-cameras";

const AREAS_LIST = "camera-areas";

export function CamerasPage() {
  return useIsMaster() ? <VenueCameras /> : <DeviceSecrets />;
}

function useFloorWording() {
  return useSettingsStore(() => isModuleOn("floor") && runsTableService());
}

function VenueCameras() {
  const tRoot = useT();
  const settings = useCameraSettings();
  const staff = useNative(staffQuery);
  const secrets = useMaskedSecrets(settings.providers.map((provider) => provider.id));
  const floor = useFloorWording();
  if ((!staff.data && !staff.error) || !secrets.masked)
    return <LoadingState label={tRoot("common.loading")} />;
  if (!settings.enabled) return <CamerasOffer settings={settings} floor={floor} />;
  const roles = [
    ...new Set((staff.data ?? []).filter((each) => each.active).map((each) => each.role)),
  ].sort();
  return (
    <div className="flex flex-col gap-5">
      <ModuleSection settings={settings} floor={floor} />
      <WhoMayLook roles={roles} chosen={settings.viewRoles} />
      <LiveVideo settings={settings} />
      <Sources settings={settings} secrets={secrets} />
    </div>
  );
}

function CamerasOffer({ settings, floor }: { settings: CameraSettings; floor: boolean }) {
  const t = useT("tessaron.cameras");
  const [turning, setTurning] = useState(false);
  const configured = settings.providers.length > 0 || settings.registry.length > 0;
  const points = floor
    ? ["floor_plan", "this_table", "one_screen", "already_has"]
    : ["room", "one_screen", "already_has", "house_rule"];
  const variant = floor ? "floor" : "plain";
  async function turnOn() {
    setTurning(true);
    await saveCameras({ enabled: true });
    setTurning(false);
  }
  return (
    <Card className="flex flex-col gap-5 p-6">
      <div className="flex flex-col gap-2">
        <h2 className="text-title">{t(configured ? "settings_title" : "settings_offer_title")}</h2>
        <p className="text-fg-muted">
          {t(configured ? `settings_off_${variant}` : `settings_offer_${variant}`)}
        </p>
      </div>
      {!configured && (
        <ul className="grid gap-4 sm:grid-cols-2">
          {points.map((point) => (
            <li key={point}>
              <p className="font-semibold">{t(`settings_point_${point}`)}</p>
              <p className="text-caption text-fg-muted">{t(`settings_point_${point}_body`)}</p>
            </li>
          ))}
        </ul>
      )}
      <div>
        <Button busy={turning} onClick={() => void turnOn()}>
          {t(configured ? "settings_turn_back_on" : "settings_turn_on")}
        </Button>
      </div>
      {!configured && (
        <p className="text-caption text-fg-subtle">{t("settings_offer_foot", { product: product.name })}</p>
      )}
    </Card>
  );
}

/** A switch written as it is touched, showing the new position while the write is under way. */
function useSwitch(value: boolean, write: (on: boolean) => Promise<boolean>) {
  const [pending, setPending] = useState<boolean>();
  async function set(on: boolean) {
    setPending(on);
    await write(on);
    setPending(undefined);
  }
  return [pending ?? value, set, pending !== undefined] as const;
}

function ModuleSection({ settings, floor }: { settings: CameraSettings; floor: boolean }) {
  const t = useT("tessaron.cameras");
  const rows = [
    ["enabled", "settings_enable", floor ? "settings_off_cost_floor" : "settings_off_cost_plain"],
    ["wall", "settings_wall", "settings_wall_hint"],
    ["preferLive", "settings_prefer_live", "settings_prefer_live_hint"],
    ["overlay", "settings_overlay", "settings_overlay_hint"],
  ] as const;
  return (
    <FormSection>
      {rows.map(([key, label, hint]) => (
        <SettingSwitch
          key={key}
          label={t(label)}
          hint={t(hint)}
          value={settings[key]}
          write={(on) => saveCameras({ [key]: on })}
        />
      ))}
    </FormSection>
  );
}

function SettingSwitch(props: {
  label: string;
  hint: string;
  value: boolean;
  write: (on: boolean) => Promise<boolean>;
}) {
  const [checked, set, writing] = useSwitch(props.value, props.write);
  return (
    <SwitchRow
      label={props.label}
      hint={props.hint}
      checked={checked}
      disabled={writing}
      onChange={(on) => void set(on)}
    />
  );
}

function WhoMayLook({ roles, chosen }: { roles: string[]; chosen: string[] }) {
  const t = useT("tessaron.cameras");
  const roleLabel = useRoleLabel();
  const [pending, setPending] = useState<string[]>();
  async function choose(viewRoles: string[]) {
    setPending(viewRoles);
    await saveCameras({ viewRoles });
    setPending(undefined);
  }
  const offered = [...new Set([...roles, ...chosen])];
  return (
    <Section title={t("settings_who_title")} description={t("settings_who_hint")}>
      <Card className="p-4">
        {offered.length === 0 ? (
          <p className="text-fg-muted">{t("settings_no_roles")}</p>
        ) : (
          <Checkboxes
            className="flex flex-wrap gap-x-6 gap-y-2"
            options={offered.map((role) => ({ value: role, label: roleLabel(role) }))}
            value={pending ?? chosen}
            disabled={pending !== undefined}
            onChange={(viewRoles) => void choose(viewRoles)}
          />
        )}
      </Card>
    </Section>
  );
}

function LiveVideo({ settings }: { settings: CameraSettings }) {
  const t = useT("tessaron.cameras");
  const profile = useProfile();
  const devices = useNative(pairedDevicesQuery).data;
  const [host, setHost] = useState<string>();
  const hostOptions = [
    { value: "", label: t("settings_host_master") },
    ...(devices ?? []).map((device) => ({
      value: device.id,
      label: device.id === deviceId() ? t("settings_this_one", { name: device.name }) : device.name,
    })),
  ];
  async function chooseHost(hostDeviceId: string) {
    setHost(hostDeviceId);
    await saveCameras({ hostDeviceId: hostDeviceId || undefined });
    setHost(undefined);
  }
  const plan = livePlan(
    {
      restreamerUrl: settings.restreamerUrl,
      hostDeviceId: settings.hostDeviceId,
      device: profile ? { id: profile.deviceId ?? deviceId(), role: profile.role } : undefined,
      devices: devices?.length ? devices : undefined,
    },
    { runsOn: (host) => t("video_runs_on", { host }), runsElsewhere: () => t("video_runs_elsewhere") },
  );
  const planLine = plan.reason
    ? plan.reason
    : plan.hostsHere
      ? t("settings_host_here")
      : plan.baseUrl
        ? t("settings_host_elsewhere", { url: plan.baseUrl })
        : t("settings_host_relayed");
  return (
    <FormSection title={t("settings_host_title")} description={t("settings_host_hint")}>
      <FormRow label={t("settings_host_label")}>
        <Select
          className="w-64 narrow:w-full"
          options={hostOptions}
          value={host ?? settings.hostDeviceId ?? ""}
          disabled={host !== undefined}
          onChange={(value) => void chooseHost(String(value))}
        />
      </FormRow>
      <FormRow label={t("settings_restreamer_label")} hint={t("settings_restreamer_hint")}>
        <CommittedText
          className="w-64 narrow:w-full"
          inputMode="url"
          placeholder={t("settings_restreamer_placeholder")}
          value={settings.restreamerUrl ?? ""}
          onCommit={(text) => {
            const restreamerUrl = text.trim() || undefined;
            return restreamerUrl === settings.restreamerUrl || saveCameras({ restreamerUrl });
          }}
        />
      </FormRow>
      <RestreamerCheck restreamerUrl={settings.restreamerUrl} planLine={planLine} />
    </FormSection>
  );
}

function Sources({
  settings,
  secrets,
}: {
  settings: CameraSettings;
  secrets: ReturnType<typeof useMaskedSecrets>;
}) {
  const t = useT("tessaron.cameras");
  const [drafts, setDrafts] = useState(settings.providers);
  const areas = [...new Set(settings.registry.flatMap((entry) => (entry.area ? [entry.area] : [])))].sort();

  const saveRegistry = (registry: CameraEntry[]) => saveCameras({ registry });
  async function add() {
    const next = [...drafts, newProvider()];
    setDrafts(next);
    await saveCameras({ providers: next });
  }
  async function remove(providerId: string) {
    await secrets.forget(providerId).catch(() => undefined);
    const next = drafts.filter((provider) => provider.id !== providerId);
    setDrafts(next);
    await saveCameras({ providers: next });
  }
  return (
    <Section title={t("settings_sources_title")} description={t("settings_areas_hint")}>
      <datalist id={AREAS_LIST}>
        {areas.map((area) => (
          <option key={area} value={area} />
        ))}
      </datalist>
      <div className="flex flex-col gap-4">
        {drafts.length === 0 && <EmptyState title={t("settings_no_providers")} />}
        {drafts.map((provider) => (
          <ProviderCard
            key={provider.id}
            provider={provider}
            savedSecret={secrets.masked?.[provider.id]}
            onSecret={(secret) => secrets.keep(provider.id, secret)}
            venue={{
              registry: settings.registry,
              areasListId: AREAS_LIST,
              onChange: (changed) =>
                setDrafts((shown) => shown.map((each) => (each.id === changed.id ? changed : each))),
              onSaveProviders: async () => {
                await saveCameras({ providers: drafts });
              },
              onRemove: () => void remove(provider.id),
              onAddCamera: (camera) => void saveRegistry(withCamera(settings, provider.id, camera)),
              onRemoveCamera: (entry) =>
                void saveRegistry(settings.registry.filter((each) => each.id !== entry.id)),
              onArea: (entry, text) => {
                const area = text.trim() || undefined;
                const { area: _, ...rest } = entry;
                return saveRegistry(
                  settings.registry.map((each) =>
                    each.id === entry.id ? { ...rest, ...(area && { area }) } : each,
                  ),
                );
              },
            }}
          />
        ))}
        <AddButton onClick={() => void add()}>{t("settings_add_provider")}</AddButton>
      </div>
    </Section>
  );
}

/** Off the master: this device's own secret for each source, since it resolves streams itself. */
function DeviceSecrets() {
  const t = useT("tessaron.cameras");
  const tRoot = useT();
  const settings = useCameraSettings();
  const secrets = useMaskedSecrets(settings.providers.map((provider) => provider.id));
  if (!secrets.masked) return <LoadingState label={tRoot("common.loading")} />;
  return (
    <Section title={t("settings_secrets_only_title")} description={t("settings_secrets_only")}>
      <div className="flex flex-col gap-4">
        {settings.providers.length === 0 && <EmptyState title={t("settings_no_providers")} />}
        {settings.providers.map((provider) => (
          <ProviderCard
            key={provider.id}
            provider={provider}
            savedSecret={secrets.masked?.[provider.id]}
            onSecret={(secret) => secrets.keep(provider.id, secret)}
          />
        ))}
      </div>
    </Section>
  );
}
