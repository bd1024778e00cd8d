import { showFailure } from "@/domain/failures";
import { moneyFormat } from "@/domain/money";
import { change, saveSettings } from "@/domain/settings";
import { isSameData } from "@/domain/settings-page";
import { tax } from "@/domain/tax";
import { readVenueIdentity, type VenueIdentity } from "@/domain/venue/identity";
import { t } from "@/i18n";
import { saveVenueIdentity } from "@/services/backoffice/publish";
import { askAboutAmounts } from "./currency-change";
import { tidyIdentity } from "./identity-rules";
import { offerRepricing } from "./repricing-offer";
import { NO_VAT, type VatRates } from "./vat-rates";

export interface IdentityForm {
  identity: VenueIdentity;
  vat: VatRates;
}

export const paysVat = ({ legalEntity }: VenueIdentity) => legalEntity?.vatPayer !== false;

const appliedRates = ({ identity, vat }: IdentityForm) => (paysVat(identity) ? vat : NO_VAT);

async function saveRates({ rates, defaultId = "" }: VatRates) {
  const named = rates.map((rate) => ({ ...rate, name: rate.name.trim() }));
  await saveSettings(change(tax.rates, named), change(tax.defaultRateId, defaultId)).catch((cause) => {
    throw new Error(t("tessaron.identity.vat.save_failed"), { cause });
  });
}

/** Once it is saved, it asks what should become of prices under another VAT or in another currency. */
export async function saveIdentityForm(stored: IdentityForm, form: IdentityForm, managed: boolean) {
  const ratesChanged = !isSameData(stored.vat, form.vat);
  if (ratesChanged) await saveRates(form.vat);
  if (managed) return;

  const { brands, vatRateBp } = readVenueIdentity();
  const defaultRate = form.vat.rates.find(({ id }) => id === form.vat.defaultId);
  const formatBefore = moneyFormat();
  await saveVenueIdentity(
    tidyIdentity({
      ...form.identity,
      brands,
      vatRateBp: ratesChanged && defaultRate ? defaultRate.bp : vatRateBp,
    }),
  );

  void offerRepricing(appliedRates(stored), appliedRates(form))
    .catch(showFailure)
    .then(
      () => formatBefore.currency !== moneyFormat().currency && askAboutAmounts(formatBefore, moneyFormat()),
    );
}
