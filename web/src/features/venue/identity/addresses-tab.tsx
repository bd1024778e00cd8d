import type { Address, Addresses } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { FormGrid, FormSection, SwitchRow } from "@/ui";
import type { IdentityTabProps } from "./place-tab";
import { TextFields } from "./text-fields";

const LABELS = {
  line1: "address.line1",
  line2: "address.line2",
  city: "address.city",
  postcode: "address.postcode",
  region: "address.region",
  phone: "phone",
  instructions: "address.instructions",
};

function AddressFields({
  address,
  onChange,
}: {
  address: Address | undefined;
  onChange(address: Address): void;
}) {
  return (
    <FormGrid className="*:last:col-span-full">
      <TextFields
        labels={LABELS}
        record={address}
        onChange={(changes) => onChange({ line1: "", ...address, ...changes })}
      />
    </FormGrid>
  );
}

export function AddressesTab({ identity, onChange }: IdentityTabProps) {
  const t = useT("tessaron.identity");
  const { trading, deliveries } = identity.addresses ?? {};
  const edit = (changes: Addresses) => onChange({ addresses: { trading, deliveries, ...changes } });

  return (
    <>
      <FormSection title={t("trading_address")} description={t("trading_address_hint")}>
        <AddressFields address={trading} onChange={(address) => edit({ trading: address })} />
      </FormSection>
      <FormSection>
        <SwitchRow
          label={t("deliveries_separate")}
          hint={t("deliveries_separate_hint")}
          checked={deliveries !== undefined}
          onChange={(separate) => edit({ deliveries: separate ? { line1: "" } : undefined })}
        />
        {deliveries && (
          <AddressFields address={deliveries} onChange={(address) => edit({ deliveries: address })} />
        )}
      </FormSection>
    </>
  );
}
