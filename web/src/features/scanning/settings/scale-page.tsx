import { useState } from "react";
import { toggleOf } from "@/domain/binding";
import { quantityText } from "@/domain/measures";
import { useSetting } from "@/domain/settings";
import { useSettingsDraft } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type HidScaleInfo } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, FormRow, FormSection, Select, SwitchRow } from "@/ui";
import { useScale } from "../scale";
import { type ScaleSettings, scaleSettings } from "../settings";
import { FoundDeviceRow, ShowOtherDevices } from "./found-devices";

const PAGE_CHECK_MS = 500;

const hex = (id: number) => id.toString(16).padStart(4, "0");

function deviceName({ manufacturer, product, vid, pid, serialNumber }: HidScaleInfo): string {
  const words = [manufacturer, product].filter(Boolean).join(" ") || `${hex(vid)}:${hex(pid)}`;
  return serialNumber ? `${words} · ${serialNumber}` : words;
}

function LiveReading({ path }: { path: string }) {
  const t = useT("tessaron.scale");
  const state = useScale(path, PAGE_CHECK_MS);
  if (state.kind === "error")
    return (
      <Banner tone="danger" title={state.message}>
        {t("udev_hint")}
      </Banner>
    );
  if (state.kind === "waiting") return <p className="text-fg-muted">{t("waiting")}</p>;
  if (state.kind === "stale") return <p className="text-fg-muted">{t("quiet")}</p>;
  const { reading } = state;
  const weighs = reading.status === "stable" || reading.status === "motion";
  return (
    <p role="status" className="flex items-baseline gap-3">
      {weighs && (
        <span className="font-bold text-display tabular-nums">
          {quantityText(reading.valueMilli, reading.unit)}
        </span>
      )}
      <span className="text-fg-muted">{t(`status.${reading.status}`)}</span>
    </p>
  );
}

export function ScalePage() {
  const t = useT("tessaron.scale");
  const country = useSetting(venue.country);
  const { draft, patch } = useSettingsDraft<ScaleSettings>(scaleSettings, { label: t("title") });
  const [everything, setEverything] = useState(false);
  const devices = useNative({ key: ["hid-scales"], read: () => unwrap(commands.listHidScales()) });
  const listed = (devices.data ?? []).filter((device) => everything || device.likely);
  const options = listed.map((device) => ({ value: device.path, label: deviceName(device) }));
  if (draft.device && !options.some((option) => option.value === draft.device))
    options.unshift({ value: draft.device, label: draft.device });

  return (
    <>
      {country !== "GE" && (
        <Banner tone="warn" title={t("trade_title")}>
          {t("trade_body")}
        </Banner>
      )}
      <FormSection title={t("title")}>
        <SwitchRow label={t("enabled")} hint={t("enabled_hint")} {...toggleOf(draft, patch, "enabled")} />
        <FoundDeviceRow label={t("device")} hint={t("device_hint")} found={devices} rescan={t("rescan")}>
          <Select
            className="w-80 max-w-full"
            placeholder={t("device_none")}
            options={options}
            value={draft.device || null}
            onChange={(device) =>
              patch({
                device,
                deviceSerial: devices.data?.find((each) => each.path === device)?.serialNumber ?? "",
              })
            }
          />
        </FoundDeviceRow>
        {devices.data && devices.data.length > 0 && !everything && (
          <ShowOtherDevices onClick={() => setEverything(true)}>{t("show_every")}</ShowOtherDevices>
        )}
        {devices.data && listed.length === 0 && (
          <div className="px-4 pb-3">
            <Banner tone="info">{t("none_found")}</Banner>
          </div>
        )}
        {draft.device && (
          <FormRow label={t("live")}>
            <LiveReading path={draft.device} />
          </FormRow>
        )}
      </FormSection>
    </>
  );
}
