// What keeps charges, payment options, terminals and price lists from being saved.

import { asInteger } from "@/domain/json-readers";
import { repeated } from "@/domain/lists";
import type { Charge } from "@/domain/pricing/charges";
import type { PaymentMethod } from "@/domain/pricing/payment-methods";
import type { PriceList } from "@/domain/pricing/price-lists";
import { type DriverSetting, type PaymentTerminal, terminalDriver } from "@/domain/pricing/terminals";
import { t } from "@/i18n";

/** The texts, below `section`, of the problems that hold. */
function said(section: string, found: Record<string, unknown>, values = {}): string[] {
  return Object.entries(found).flatMap(([name, holds]) =>
    holds ? t(`tessaron.${section}.problem_${name}`, values) : [],
  );
}

const isPositive = (minor: number | undefined) => asInteger(minor, 1) !== undefined;
const isRate = (bp: number | undefined) => asInteger(bp, 1, 10000) !== undefined;

/** A test of whether an earlier row has the same name, and one of whether it has the same id. */
function clashes<Row extends { id: string }>(rows: readonly Row[], nameOf: (row: Row) => string) {
  const sameName = repeated(rows, (row) => nameOf(row).trim().toLowerCase());
  const sameId = repeated(rows, ({ id }) => id);
  return (row: Row) => ({
    same_id: sameId.includes(row),
    same_name: nameOf(row).trim() !== "" && sameName.includes(row),
  });
}

export function chargeProblems(charges: readonly Charge[]): string[] {
  return charges.flatMap(({ label, channels, basis, percentBp, amountMinor }) => {
    const found = {
      no_label: !label.trim(),
      no_channel: channels.length === 0,
      rate: basis === "percent" && !isRate(percentBp),
      amount: basis !== "percent" && !isPositive(amountMinor),
    };
    return said("charges", found, { label: label.trim() || t("tessaron.charges.unnamed") });
  });
}

export function methodProblems(
  methods: readonly PaymentMethod[],
  terminals: readonly PaymentTerminal[],
): string[] {
  if (methods.length === 0) return said("payments", { none: true });
  const clashesOf = clashes(methods, ({ label }) => label);
  const perMethod = methods.flatMap((method) => {
    const { id, label, kind, surcharge, terminalId } = method;
    const found = {
      no_name: !label.trim(),
      ...clashesOf(method),
      cash_fee: surcharge && kind === "cash",
      fee_rate: surcharge?.basis === "percent" && !isRate(surcharge.percentBp),
      fee_amount: surcharge?.basis === "fixed" && !isPositive(surcharge.amountMinor),
      fee_gate: surcharge?.gate && !isPositive(surcharge.gate.totalMinor),
      terminal_gone: terminalId && !terminals.some((terminal) => terminal.id === terminalId),
    };
    return said("payments", found, { id, name: label.trim() });
  });
  return [...said("payments", { all_off: !methods.some(({ enabled }) => enabled) }), ...perMethod];
}

function settingProblems(terminal: PaymentTerminal, setting: DriverSetting): string[] {
  const { kind, required, min = -Infinity, max = Infinity, choices } = setting;
  const text = terminal.settings[setting.key]?.trim() ?? "";
  const isNumeric = kind === "number" && text !== "";
  const found = {
    required: required && !text,
    not_a_number: isNumeric && !Number.isFinite(Number(text)),
    too_small: isNumeric && Number(text) < min,
    too_large: isNumeric && Number(text) > max,
    not_offered: text && choices && !choices.includes(text),
  };
  return said("payments.terminal", found, { name: `${terminal.label} · ${t(setting.labelKey)}`, min, max });
}

export function terminalProblems(terminals: readonly PaymentTerminal[]): string[] {
  const clashesOf = clashes(terminals, ({ label }) => label);
  return terminals.flatMap((terminal) => {
    const { id, label, driver } = terminal;
    return [
      ...said(
        "payments.terminal",
        { no_name: !label.trim(), ...clashesOf(terminal) },
        { id, name: label.trim() },
      ),
      ...(terminalDriver(driver)?.settings ?? []).flatMap((setting) => settingProblems(terminal, setting)),
    ];
  });
}

export function priceListProblems(lists: readonly PriceList[]): string[] {
  const clashesOf = clashes(lists, ({ name }) => name);
  return lists.flatMap((list) => {
    const { id, name, currency, adjustBp, prices } = list;
    const { same_name, same_id } = clashesOf(list);
    const item = Object.keys(prices).find((itemId) => asInteger(prices[itemId], 0) === undefined);
    const found = {
      no_name: !name.trim(),
      same_name,
      same_id,
      adjustment: asInteger(adjustBp ?? 0, -9999) === undefined,
      foreign_adjustment: currency && adjustBp,
      price: item !== undefined,
    };
    return said("catalog.price_lists", found, { id, name, item });
  });
}
