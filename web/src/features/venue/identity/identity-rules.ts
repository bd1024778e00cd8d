// What an identity has to be, and how it is tidied before it is stored.

import { isSupportedCurrency } from "@/domain/currencies";
import { asInteger, asTexts } from "@/domain/json-readers";
import { repeated } from "@/domain/lists";
import type { VenueIdentity } from "@/domain/venue/identity";
import type { Address, PaymentAccount } from "@/domain/venue/settings";
import { t } from "@/i18n";

export function validateVenueIdentity({ venueName, currency, vatRateBp, brands }: VenueIdentity): string[] {
  const problems: string[] = [];
  const report = (name: string, values = {}) => problems.push(t(`tessaron.identity.problem_${name}`, values));

  if (!venueName.trim()) report("no_name");
  if (!/^[A-Z]{3}$/.test(currency)) report("currency_code");
  else if (!isSupportedCurrency(currency)) report("currency_unknown", { code: currency });
  if (asInteger(vatRateBp, 0, 10000) === undefined) report("vat_range");
  if (brands.length === 0) report("no_brand");

  const twice = repeated(brands, ({ slug }) => slug);
  for (const brand of brands) {
    if (!brand.slug) report("brand_no_id");
    else if (twice.includes(brand)) report("brand_duplicate", { slug: brand.slug });
    if (!brand.name?.trim()) report("brand_no_name", { slug: brand.slug });
  }
  return problems;
}

/** The record with its texts trimmed and the empty ones left out. */
function withoutBlanks<T extends object>(record: T): T {
  const entries = Object.entries(record).map(([key, value]) => [
    key,
    typeof value === "string" ? value.trim() : value,
  ]);
  return Object.fromEntries(entries.filter(([, value]) => value !== undefined && value?.length !== 0));
}

function tidyAddress(address: Address | undefined): Address | undefined {
  const tidy = address && withoutBlanks({ ...address, region: address.region?.toUpperCase() });
  return tidy && Object.keys(tidy).length > 0 ? { ...tidy, line1: tidy.line1 ?? "" } : undefined;
}

function tidyAccount(account: PaymentAccount): PaymentAccount {
  const extra = asTexts(account.extra).map((line) => line.trim());
  return withoutBlanks({ ...account, currency: account.currency?.toUpperCase(), extra });
}

export function tidyIdentity({
  legalEntity = {},
  addresses = {},
  ...identity
}: VenueIdentity): VenueIdentity {
  const accounts = legalEntity.paymentAccounts
    ?.map(tidyAccount)
    .filter(({ account, bankName }) => account || bankName);
  return {
    ...identity,
    venueName: identity.venueName.trim(),
    currency: identity.currency.trim().toUpperCase(),
    legalEntity: withoutBlanks({
      ...legalEntity,
      vatPayer: legalEntity.vatPayer !== false,
      paymentAccounts: accounts,
    }),
    addresses: { trading: tidyAddress(addresses.trading), deliveries: tidyAddress(addresses.deliveries) },
  };
}

/** Whether an IBAN's check digits hold; nothing for an account that does not look like one. */
export function isValidIban(account: string): boolean | undefined {
  const iban = account.replace(/\s/g, "").toUpperCase();
  if (!/^[A-Z]{2}\d{2}[A-Z\d]{11,30}$/.test(iban)) return undefined;
  const digits = [...iban.slice(4), ...iban.slice(0, 4)].map((character) => Number.parseInt(character, 36));
  return BigInt(digits.join("")) % 97n === 1n;
}
