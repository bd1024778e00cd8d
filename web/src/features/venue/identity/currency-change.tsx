import { useState } from "react";
import { emptyCatalog, ownCatalogChange, readOwnCatalog } from "@/domain/catalog/own";
import { formatMoney, type MoneyFormat } from "@/domain/money-format";
import { change, documentSetting, getSetting, saveSettings } from "@/domain/settings";
import { useAttempt } from "@/domain/use-attempt";
import { t, useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { syncCatalogsNow } from "@/services/backoffice/catalog-sync";
import { ask, Button, Field, Input, Modal, toast } from "@/ui";
import {
  type Convert,
  convertedCatalog,
  convertedSettings,
  converter,
  type ExchangeRate,
  parseRate,
} from "./amounts";

const currencyChanges = documentSetting(venueSettings.venueCurrencyChanges, ({ changes }) => ({
  changes: changes ?? [],
}));

interface CurrencyChange {
  from: MoneyFormat;
  to: MoneyFormat;
}

function recorded({ from, to }: CurrencyChange, rate?: ExchangeRate) {
  const entry = {
    at: new Date().toISOString(),
    fromCurrency: from.currency,
    toCurrency: to.currency,
    fromDigits: from.digits,
    toDigits: to.digits,
    rate,
  };
  return change(currencyChanges, { changes: [...getSetting(currencyChanges).changes, entry] });
}

function convertedDocuments(fromCurrency: string, convert: Convert) {
  const catalog = convertedCatalog(readOwnCatalog() ?? emptyCatalog(), convert);
  return [...convertedSettings(fromCurrency, convert), ownCatalogChange(catalog)];
}

/** In one write, so that a failure cannot leave some amounts converted and a second attempt convert them twice. */
async function convertEverything({ from, to }: CurrencyChange, rate: ExchangeRate) {
  const convert = converter(rate, from.digits, to.digits);
  await saveSettings(...convertedDocuments(from.currency, convert), recorded({ from, to }, rate));
  const { ok, error } = await syncCatalogsNow();
  if (!ok) toast.error(error ?? t("tessaron.catalog.saved_not_published"));
}

function wouldMove({ from, to }: CurrencyChange, rate: ExchangeRate): boolean {
  const convert = converter(rate, from.digits, to.digits);
  let moves = false;
  convertedDocuments(from.currency, (minor) => {
    moves ||= convert(minor) !== minor;
    return minor;
  });
  return moves;
}

function CurrencyChangeDialog({ from, to, onDone }: CurrencyChange & { onDone(): void }) {
  const t = useT("tessaron.identity.redenominate");
  const { busy, attempt } = useAttempt();
  const [typed, setTyped] = useState("");
  const rate = parseRate(typed);
  const codes = { from: from.currency, to: to.currency };
  const sample = 10 * 10 ** from.digits;

  async function keep() {
    await attempt(() => saveSettings(recorded({ from, to })), t("record_failed"));
    onDone();
  }

  async function convert() {
    if (rate && (await attempt(() => convertEverything({ from, to }, rate), t("convert_failed")))) onDone();
  }

  const footer = (
    <>
      <Button variant="outline" disabled={busy} onClick={keep}>
        {t("keep")}
      </Button>
      <Button type="submit" busy={busy} disabled={!rate || !wouldMove({ from, to }, rate)}>
        {t("convert")}
      </Button>
    </>
  );
  return (
    // There is no second chance to convert, so only its two buttons end it.
    <Modal
      size="lg"
      title={t("title", codes)}
      description={t("body")}
      footer={footer}
      showCloseButton={false}
      onClose={() => {}}
      onSubmit={convert}
    >
      <Field
        layout="row"
        label={`1 ${to.currency} =`}
        hint={
          rate &&
          `${formatMoney(sample, from)} → ${formatMoney(converter(rate, from.digits, to.digits)(sample), to)}`
        }
      >
        <Input
          className="w-48"
          inputMode="decimal"
          suffix={from.currency}
          value={typed}
          onValueChange={setTyped}
        />
      </Field>
    </Modal>
  );
}

export function askAboutAmounts(from: MoneyFormat, to: MoneyFormat): Promise<unknown> {
  return ask((answer) => <CurrencyChangeDialog from={from} to={to} onDone={() => answer()} />);
}
