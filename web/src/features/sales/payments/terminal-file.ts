// One terminal as a file, for setting up the same reader at another venue.

import { asText, asTexts, isFields, parseJson } from "@/domain/json-readers";
import { type PaymentTerminal, readTerminalSettings, terminalDriver } from "@/domain/pricing/terminals";
import { t } from "@/i18n";
import { product } from "@/ui";

const KIND = "tessaron.payment-terminal";
const VERSION = 1;

export function newTerminal(): PaymentTerminal {
  return { id: crypto.randomUUID(), label: "", driver: "manual", ownerDeviceId: "master", settings: {} };
}

/** The driver's secrets stay behind. */
export function terminalFile({ label, driver, settings }: PaymentTerminal): string {
  const secrets = (terminalDriver(driver)?.settings ?? [])
    .filter(({ kind }) => kind === "secret")
    .map(({ key }) => key);
  const omitted = secrets.filter((key) => settings[key]);
  const file = {
    kind: KIND,
    version: VERSION,
    label,
    driver,
    settings: Object.fromEntries(Object.entries(settings).filter(([key]) => !secrets.includes(key))),
    secretsOmitted: omitted.length > 0 ? omitted : undefined,
  };
  return JSON.stringify(file, null, 2);
}

/** Throws why the text is no terminal. `notes` say what is left to do. */
export function readTerminalFile(text: string): { terminal: PaymentTerminal; notes: string[] } {
  const file = parseJson(text);
  if (!isFields(file)) throw new Error(t("tessaron.payments.file.not_a_terminal"));
  if (file.kind !== KIND) throw new Error(t("tessaron.payments.file.other_kind", { product: product.name }));
  if (Number(file.version) > VERSION)
    throw new Error(t("tessaron.payments.file.newer", { version: file.version }));

  const driver = asText(file.driver) ?? "manual";
  const known = terminalDriver(driver);
  const notes = asTexts(file.secretsOmitted).map((key) => {
    const labelKey = known?.settings.find((setting) => setting.key === key)?.labelKey;
    return t("tessaron.payments.file.secret_omitted", { setting: labelKey ? t(labelKey) : key });
  });
  return {
    terminal: {
      ...newTerminal(),
      label: asText(file.label) ?? "",
      driver,
      settings: readTerminalSettings(file.settings),
    },
    notes: known ? notes : [t("tessaron.payments.file.driver_unknown", { driver }), ...notes],
  };
}
