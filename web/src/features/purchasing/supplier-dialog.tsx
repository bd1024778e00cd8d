import { Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { isPlausibleEmailAddress } from "@/domain/email/message";
import { patchAt, removeAt } from "@/domain/lists";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { type Supplier, type SupplierIdentifier, textLimits } from "@/native/bindings.gen";
import { Button, Field, FormGrid, IconButton, Input, Modal, TextArea, typed } from "@/ui";

const MOST_IDENTIFIERS = 20;
/**
 * An identifier's row. Each field lays its label, box and error on three lines of the row, so that the boxes
 * stay in line whichever label wraps or error shows; the bin stands beside the boxes.
 */
const IDENTIFIER_ROW = "grid grid-cols-[6rem_1fr_1.5fr_auto] gap-x-2 gap-y-1.5 narrow:grid-cols-2";
const ROW_LINES = "row-span-3 grid grid-rows-subgrid";

export function newSupplier(): Supplier {
  return {
    id: crypto.randomUUID(),
    revision: 0,
    name: "",
    email: "",
    phone: "",
    address: "",
    identifiers: [],
    archived: false,
  };
}

const isCountry = (text: string) => /^[A-Za-z]{2}$/.test(text.trim());

/** A supplier's e-mail, which may be left empty, is otherwise an address to send purchase orders to. */
const isEmailUsable = (email: string) => email.trim() === "" || isPlausibleEmailAddress(email);

export function isSupplierReady({ name, email, identifiers }: Supplier): boolean {
  return (
    name.trim() !== "" &&
    isEmailUsable(email) &&
    identifiers.every(
      ({ country, kind, value }) => isCountry(country) && kind.trim() !== "" && value.trim() !== "",
    )
  );
}

export function SupplierDialog({
  supplier,
  onSaved,
  onClose,
}: {
  supplier: Supplier;
  onSaved(): void;
  onClose(): void;
}) {
  const t = useT("tessaron.purchasing");
  const [edited, setEdited] = useState(supplier);
  const patch = (values: Partial<Supplier>) => setEdited({ ...edited, ...values });
  const patchIdentifier = (index: number, values: Partial<SupplierIdentifier>) =>
    patch({ identifiers: patchAt(edited.identifiers, index, values) });
  // A box bound to one of the supplier's texts, and to one of an identifier's.
  const text = (key: "name" | "email" | "phone" | "address") => ({
    limit: textLimits.commandText,
    value: edited[key],
    onValueChange: (typed: string) => patch({ [key]: typed }),
  });
  const identifierText = (index: number, key: "kind" | "value") => ({
    limit: textLimits.commandText,
    value: edited.identifiers[index]?.[key] ?? "",
    onValueChange: (typed: string) => patchIdentifier(index, { [key]: typed }),
  });
  const ready = isSupplierReady(edited);

  async function save() {
    // The engine trims and upper-cases; what was typed is sent as it stands.
    if (
      await submitWithApproval("purchasing.supplier_save", {
        expectedRevision: supplier.revision,
        supplier: edited,
      })
    ) {
      onSaved();
      onClose();
    }
  }

  return (
    <Modal
      size="lg"
      title={supplier.revision === 0 ? t("new_supplier") : typed(supplier.name)}
      onClose={onClose}
      act={{ label: t("save"), ready, run: save }}
    >
      <Field label={t("name")}>
        <Input autoFocus {...text("name")} />
      </Field>
      <FormGrid>
        <Field label={t("email")} error={!isEmailUsable(edited.email) && t("email_not_address")}>
          <Input type="email" {...text("email")} />
        </Field>
        <Field label={t("phone")}>
          <Input type="tel" {...text("phone")} />
        </Field>
      </FormGrid>
      <Field label={t("address")}>
        <TextArea {...text("address")} />
      </Field>
      <ul className="flex flex-col gap-2" aria-label={t("identifiers")}>
        {edited.identifiers.map((identifier, index) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: identifiers have no id of their own, and only the last is added
          <li key={index} className={IDENTIFIER_ROW}>
            <Field
              className={ROW_LINES}
              label={t("identifier_country")}
              error={
                identifier.country.trim() !== "" &&
                !isCountry(identifier.country) &&
                t("identifier_country_bad")
              }
            >
              <Input
                maxLength={2}
                value={identifier.country}
                onValueChange={(country) => patchIdentifier(index, { country })}
              />
            </Field>
            <Field className={ROW_LINES} label={t("identifier_kind")}>
              <Input {...identifierText(index, "kind")} />
            </Field>
            <Field className={ROW_LINES} label={t("identifier_value")}>
              <Input {...identifierText(index, "value")} />
            </Field>
            <IconButton
              className="row-span-2 self-end"
              icon={Trash2}
              label={t("remove_identifier")}
              onClick={() => patch({ identifiers: removeAt(edited.identifiers, index) })}
            />
          </li>
        ))}
      </ul>
      <Button
        variant="outline"
        icon={Plus}
        className="h-auto min-h-11 max-w-full self-start whitespace-normal py-2 text-start"
        disabled={edited.identifiers.length >= MOST_IDENTIFIERS}
        onClick={() => patch({ identifiers: [...edited.identifiers, { country: "", kind: "", value: "" }] })}
      >
        {t("add_identifier")}
      </Button>
    </Modal>
  );
}
