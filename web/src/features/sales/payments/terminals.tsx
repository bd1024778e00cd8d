import { Download, Trash2, Upload } from "lucide-react";
import { fieldOf } from "@/domain/binding";
import { showFailure } from "@/domain/failures";
import { patchAt, removeAt } from "@/domain/lists";
import { pairedDevicesQuery } from "@/domain/network";
import {
  type DriverSetting,
  type PaymentTerminal,
  TERMINAL_DRIVERS,
  terminalDriver,
} from "@/domain/pricing/terminals";
import { freeSlug } from "@/domain/slugs";
import { useT } from "@/i18n";
import { saveToDownloads } from "@/native/files";
import { useNative } from "@/native/query";
import {
  AddButton,
  Banner,
  ButtonRow,
  Field,
  FormGrid,
  FormSection,
  IconButton,
  Input,
  optionsOf,
  Select,
  toast,
} from "@/ui";
import { FileButton } from "@/ui/controls/file-button";
import { newTerminal, readTerminalFile, terminalFile } from "./terminal-file";

function SettingField({
  setting,
  value,
  onChange,
}: {
  setting: DriverSetting;
  value: string;
  onChange(value: string): void;
}) {
  const t = useT();
  const { labelKey, kind, choices } = setting;
  return (
    <Field label={t(labelKey)}>
      {choices ? (
        <Select options={optionsOf(choices, String)} value={value} onChange={onChange} />
      ) : (
        <Input type={kind === "secret" ? "password" : "text"} value={value} onValueChange={onChange} />
      )}
    </Field>
  );
}

/** The devices that could hold a reader. A kiosk can only use one that is sent the amount. */
function useReaderHolders(pushesAmount: boolean) {
  const t = useT("tessaron.payments.terminal");
  const devices = useNative(pairedDevicesQuery).data;
  const others = (devices ?? []).filter(
    ({ active, role }) => active && (role === "terminal" || (role === "kiosk" && pushesAmount)),
  );
  return [
    { value: "master", label: t("owner_master") },
    ...others.map(({ id, name }) => ({ value: id, label: name })),
  ];
}

interface TerminalProps {
  terminal: PaymentTerminal;
  onChange(changes: Partial<PaymentTerminal>): void;
  onRemove(): void;
}

function Terminal({ terminal, onChange, onRemove }: TerminalProps) {
  const t = useT();
  const { label, settings } = terminal;
  const driver = terminalDriver(terminal.driver);
  const holders = useReaderHolders(driver?.pushesAmount ?? false);

  async function exportFile() {
    const path = await saveToDownloads(
      `${freeSlug(label, "terminal", [])}.payment-terminal.json`,
      terminalFile(terminal),
    );
    toast.success(t("tessaron.payments.file.exported"), { description: path });
  }

  return (
    <FormGrid>
      <div className="col-span-full flex items-end gap-1">
        <Field label={t("tessaron.payments.terminal.name")} className="flex-1">
          <Input value={label} onValueChange={(typed) => onChange({ label: typed })} />
        </Field>
        <IconButton
          icon={Download}
          label={t("tessaron.payments.file.export")}
          onClick={() => exportFile().catch(showFailure)}
        />
        <IconButton icon={Trash2} label={t("common.remove")} onClick={onRemove} />
      </div>
      <Field label={t("tessaron.payments.terminal.driver")}>
        <Select
          options={TERMINAL_DRIVERS.map(({ id, labelKey }) => ({ value: id, label: t(labelKey) }))}
          placeholder={terminal.driver}
          value={terminal.driver}
          onChange={(id) => onChange({ driver: id, settings: {} })}
        />
      </Field>
      <Field label={t("tessaron.payments.terminal.owner")}>
        <Select options={holders} {...fieldOf(terminal, onChange, "ownerDeviceId")} />
      </Field>
      {driver?.settings.map((setting) => (
        <SettingField
          key={setting.key}
          setting={setting}
          value={settings[setting.key] ?? ""}
          onChange={(value) => onChange({ settings: { ...settings, [setting.key]: value } })}
        />
      ))}
      {!driver && (
        <Banner tone="warn" className="col-span-full">
          {t("tessaron.payments.driver_not_in_version", { driver: terminal.driver })}
        </Banner>
      )}
    </FormGrid>
  );
}

export function Terminals({
  terminals,
  onChange,
}: {
  terminals: PaymentTerminal[];
  onChange(terminals: PaymentTerminal[]): void;
}) {
  const t = useT("tessaron.payments");

  async function importFile(file: File) {
    const { terminal, notes } = readTerminalFile(await file.text());
    onChange([...terminals, terminal]);
    toast.info(t("file.imported"), { description: notes.join("; ") });
  }

  return (
    <FormSection title={t("terminals")} description={t("terminals_hint")}>
      {terminals.map((terminal, index) => (
        <Terminal
          key={terminal.id}
          terminal={terminal}
          onChange={(changes) => onChange(patchAt(terminals, index, changes))}
          onRemove={() => onChange(removeAt(terminals, index))}
        />
      ))}
      <ButtonRow>
        <AddButton onClick={() => onChange([...terminals, newTerminal()])}>{t("terminal.add")}</AddButton>
        <FileButton
          variant="ghost"
          icon={Upload}
          accept=".json"
          onFile={(file) => importFile(file).catch(showFailure)}
        >
          {t("file.import")}
        </FileButton>
      </ButtonRow>
    </FormSection>
  );
}
