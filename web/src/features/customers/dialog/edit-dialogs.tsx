// Making a customer and changing one.

import { Building2, UserRound } from "lucide-react";
import { useState } from "react";
import { dates } from "@/domain/dates";
import { getSetting } from "@/domain/settings";
import { submitWithApproval } from "@/domain/submit";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { CustomerFields, CustomerView } from "@/native/bindings.gen";
import { firstEventOf } from "@/native/events";
import { CommandDialog, Segmented, toast, typed } from "@/ui";
import { checkIdNumber } from "../id-check";
import { customerOptions } from "../options";
import { CustomerForm } from "./customer-form";
import { birthDateProblem, ofItsKind, tidied } from "./fields";

const canSave = (fields: CustomerFields) =>
  fields.displayName.trim() !== "" &&
  !checkIdNumber(fields).blocks &&
  !birthDateProblem(fields, dates().wallClock().date);

interface NewCustomerDialogProps {
  seed: Partial<CustomerFields>;
  onCreated(customerId: string, fields: CustomerFields): void;
  onClose(): void;
}

export function NewCustomerDialog({ seed, onCreated, onClose }: NewCustomerDialogProps) {
  const t = useT("tessaron.customers");
  const [draft, setDraft] = useState<CustomerFields>(() => ({
    kind: getSetting(customerOptions.defaultKind),
    displayName: "",
    ...seed,
    country: seed.country ?? getSetting(venue.country),
  }));

  async function create() {
    const fields = tidied(ofItsKind(draft));
    const outcome = await submitWithApproval("customer.create", { fields }, t("new_button"));
    if (!outcome) return false;
    toast.success(t("created_toast", { name: typed(fields.displayName) }));
    onCreated(firstEventOf(outcome.events, "customer.created")?.payload.customerId ?? "", fields);
    return true;
  }

  return (
    <CommandDialog
      size="xl"
      title={t("new_button")}
      confirmLabel={t("save")}
      ready={canSave(draft)}
      submit={create}
      onClose={onClose}
    >
      <Segmented
        className="shrink-0 self-start"
        aria-label={t("kind")}
        options={[
          { value: "individual", label: t("kind_individual"), icon: UserRound },
          { value: "company", label: t("kind_company"), icon: Building2 },
        ]}
        value={draft.kind}
        onChange={(kind) => setDraft({ ...draft, kind })}
      />
      <CustomerForm fields={draft} onChange={setDraft} />
    </CommandDialog>
  );
}

interface EditCustomerDialogProps {
  customer: CustomerView;
  onSaved(customer: CustomerView): void;
  onClose(): void;
}

export function EditCustomerDialog({ customer, onSaved, onClose }: EditCustomerDialogProps) {
  const t = useT("tessaron.customers");
  const [draft, setDraft] = useState(customer.fields);
  const title = t("edit_title", { name: typed(customer.fields.displayName) });

  async function save() {
    const fields = tidied(draft);
    const outcome = await submitWithApproval(
      "customer.update",
      { customerId: customer.customerId, fields },
      title,
    );
    if (outcome) onSaved({ ...customer, fields });
    return outcome;
  }

  return (
    <CommandDialog
      size="xl"
      title={title}
      description={t("kind_locked", { kind: t(`kind_${draft.kind}`) })}
      confirmLabel={t("save")}
      ready={canSave(draft)}
      submit={save}
      onClose={onClose}
    >
      <CustomerForm fields={draft} onChange={setDraft} />
    </CommandDialog>
  );
}
