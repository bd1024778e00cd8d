import { useState } from "react";
import { fieldOf, toggleOf } from "@/domain/binding";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type SerialPortInfo } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, FormRow, FormSection, NumberInput, optionsOf, Segmented, Select, SwitchRow } from "@/ui";
import { BAUDS, type Terminator } from "../settings";
import { FoundDeviceRow, ShowOtherDevices } from "./found-devices";
import type { TabProps } from "./props";

const portName = ({ path, manufacturer, product }: SerialPortInfo) => {
  const words = [manufacturer, product].filter(Boolean).join(" ");
  return words ? `${path} — ${words}` : path;
};

const storedPath = (port: SerialPortInfo) => port.stablePath ?? port.path;

function PortPicker({ draft, patch }: TabProps) {
  const t = useT("tessaron.scanning_settings");
  const [showAll, setShowAll] = useState(false);
  const ports = useNative({ key: ["serial-ports"], read: () => unwrap(commands.listSerialPorts()) });
  const all = ports.data ?? [];
  const others = all.filter((port) => !port.likely);
  const offered = showAll ? all : all.filter((port) => port.likely);
  const saved = draft.serialPort;
  const present = !saved || all.some((port) => storedPath(port) === saved || port.path === saved);
  const options = offered.map((port) => ({ value: storedPath(port), label: portName(port) }));
  if (saved && !options.some((option) => option.value === saved))
    options.unshift({ value: saved, label: saved });

  return (
    <>
      <FoundDeviceRow label={t("port")} hint={t("port_hint")} found={ports} rescan={t("rescan")}>
        <Select
          className="w-80 max-w-full"
          placeholder={t("port_none")}
          options={options}
          value={saved || null}
          onChange={(serialPort) => patch({ serialPort })}
        />
      </FoundDeviceRow>
      {!showAll && others.length > 0 && (
        <ShowOtherDevices onClick={() => setShowAll(true)}>
          {t("show_other_ports", { count: others.length })}
        </ShowOtherDevices>
      )}
      {ports.data && !present && (
        <div className="px-4 pb-3">
          <Banner tone="warn">
            {saved} {t("port_absent")}
          </Banner>
        </div>
      )}
    </>
  );
}

export function ScannerTab(props: TabProps) {
  const t = useT("tessaron.scanning_settings");
  const { draft, patch } = props;
  const serial = draft.transport === "serial";
  return (
    <FormSection title={t("scanner")}>
      <SwitchRow label={t("enabled")} hint={t("enabled_hint")} {...toggleOf(draft, patch, "enabled")} />
      <FormRow label={t("connection")}>
        <Segmented
          options={optionsOf(["wedge", "serial"], (kind) => t(`connection_${kind}`))}
          {...fieldOf(draft, patch, "transport")}
        />
      </FormRow>
      {!serial && (
        <>
          <FormRow label={t("terminator")}>
            <Select<Terminator>
              className="w-64"
              options={optionsOf(["enter", "tab", "none"], (key) => t(`terminator_${key}`))}
              {...fieldOf(draft, patch, "terminator")}
            />
          </FormRow>
          <FormRow label={t(draft.terminator === "none" ? "pause" : "pause_fallback")} hint={t("pause_hint")}>
            <NumberInput
              className="w-28"
              suffix="ms"
              value={draft.idleMs}
              onChange={(idleMs) => patch({ idleMs: Math.round(idleMs ?? 0) })}
            />
          </FormRow>
        </>
      )}
      {serial && (
        <>
          <PortPicker {...props} />
          <FormRow label={t("speed")}>
            <Select<number>
              className="w-40"
              options={optionsOf(BAUDS, String)}
              {...fieldOf(draft, patch, "serialBaud")}
            />
          </FormRow>
        </>
      )}
    </FormSection>
  );
}
