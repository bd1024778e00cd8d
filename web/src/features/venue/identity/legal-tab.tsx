import { Trash2 } from "lucide-react";
import { patchAt, removeAt } from "@/domain/lists";
import type { LegalEntity, PaymentAccount } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { AddButton, Button, Field, FormGrid, FormSection, Input, SwitchRow, TextArea } from "@/ui";
import { isValidIban } from "./identity-rules";
import type { IdentityTabProps } from "./place-tab";
import { TextFields } from "./text-fields";

const ENTITY_LABELS = {
  name: "legal_name",
  companyId: "company_id",
  address: "registered_address",
  phone: "phone",
};
const ACCOUNT_LABELS = { label: "accounts.label", bankName: "accounts.bank" };

interface AccountProps {
  account: PaymentAccount;
  onChange(changes: Partial<PaymentAccount>): void;
  onRemove(): void;
}

function Account({ account, onChange, onRemove }: AccountProps) {
  const t = useT("tessaron.identity.accounts");
  const isValid = isValidIban(account.account ?? "");
  return (
    <FormGrid>
      <TextFields labels={ACCOUNT_LABELS} record={account} onChange={onChange} />
      <Field
        label={t("account")}
        hint={isValid && t("iban_valid")}
        error={isValid === false && t("iban_invalid")}
      >
        <Input value={account.account ?? ""} onValueChange={(text) => onChange({ account: text })} />
      </Field>
      <Field label={t("currency")}>
        <Input
          maxLength={3}
          value={account.currency ?? ""}
          onValueChange={(code) => onChange({ currency: code.toUpperCase() })}
        />
      </Field>
      <Field label={t("extra")}>
        <TextArea
          rows={2}
          value={account.extra?.join("\n") ?? ""}
          onValueChange={(text) => onChange({ extra: text.split("\n") })}
        />
      </Field>
      <Button variant="ghost" icon={Trash2} className="place-self-end" onClick={onRemove}>
        {t("remove")}
      </Button>
    </FormGrid>
  );
}

export function LegalTab({ identity, onChange }: IdentityTabProps) {
  const t = useT("tessaron.identity");
  const entity = identity.legalEntity ?? {};
  const accounts = entity.paymentAccounts ?? [];
  const edit = (changes: LegalEntity) => onChange({ legalEntity: { ...entity, ...changes } });

  return (
    <>
      <FormSection description={t("legal_hint")}>
        <FormGrid>
          <TextFields labels={ENTITY_LABELS} record={entity} onChange={edit} />
        </FormGrid>
        <SwitchRow
          label={t("vat_payer")}
          hint={t("vat_payer_hint")}
          checked={entity.vatPayer !== false}
          onChange={(vatPayer) => edit({ vatPayer })}
        />
      </FormSection>
      <FormSection title={t("accounts.title")} description={t("accounts.title_hint")}>
        {accounts.map((account, index) => (
          <Account
            key={account.id}
            account={account}
            onChange={(changes) => edit({ paymentAccounts: patchAt(accounts, index, changes) })}
            onRemove={() => edit({ paymentAccounts: removeAt(accounts, index) })}
          />
        ))}
        <div>
          <AddButton
            onClick={() => edit({ paymentAccounts: [...accounts, { id: crypto.randomUUID().slice(0, 8) }] })}
          >
            {t("accounts.add")}
          </AddButton>
        </div>
      </FormSection>
    </>
  );
}
