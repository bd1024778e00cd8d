import { Archive, ArchiveRestore, Pencil } from "lucide-react";
import { useState } from "react";
import { countryName } from "@/domain/countries";
import { customerGroupName } from "@/domain/customer-groups";
import { useDates } from "@/domain/dates";
import { useCan } from "@/domain/session";
import { slots } from "@/domain/slots";
import { submitWithApproval } from "@/domain/submit";
import { useLanguage, useT } from "@/i18n";
import type { CustomerFields, CustomerView } from "@/native/bindings.gen";
import { Slot } from "@/parts/slot";
import { Button, confirm, Detail, Details, Modal, Tabs, typed, useSingleFlight } from "@/ui";
import { Activity } from "./activity";
import { EditCustomerDialog } from "./edit-dialogs";
import { type FieldName, fieldLabel, fieldNames } from "./fields";

interface CustomerDialogProps {
  customer: CustomerView;
  onChange(customer: CustomerView): void;
  onClose(): void;
}

export function CustomerDialog({ customer, onChange, onClose }: CustomerDialogProps) {
  const { customerId, fields, archived } = customer;
  const t = useT("tessaron.customers");
  const mayWrite = useCan("customers.write");
  const [tab, setTab] = useState<"details" | "activity">("details");
  const [editing, setEditing] = useState(false);
  const { run, running } = useSingleFlight();
  const archiveLabel = t(archived ? "restore" : "archive");

  async function toggleArchived() {
    const question = {
      title: t("archive_confirm", { name: typed(fields.displayName) }),
      description: t("archive_hint"),
    };
    if (!archived && !(await confirm({ ...question, confirmLabel: archiveLabel }))) return;
    const payload = { customerId, archived: !archived };
    if (await submitWithApproval("customer.archive", payload, archiveLabel))
      onChange({ ...customer, ...payload });
  }

  if (editing)
    return <EditCustomerDialog customer={customer} onSaved={onChange} onClose={() => setEditing(false)} />;
  return (
    <Modal
      title={typed(fields.displayName)}
      description={[t(`kind_${fields.kind}`), archived && t("archived")].filter(Boolean).join(" · ")}
      onClose={onClose}
      footer={
        mayWrite && (
          <>
            <Button
              variant="outline"
              icon={archived ? ArchiveRestore : Archive}
              busy={running !== undefined}
              onClick={() => run("archive", toggleArchived)}
            >
              {archiveLabel}
            </Button>
            <Button icon={Pencil} onClick={() => setEditing(true)}>
              {t("edit")}
            </Button>
          </>
        )
      }
    >
      <Tabs
        className="min-h-72 shrink-0"
        aria-label={fields.displayName}
        value={tab}
        onChange={setTab}
        tabs={[
          { value: "details", label: t("tab_details") },
          { value: "activity", label: t("tab_activity") },
        ]}
      >
        {tab === "details" ? (
          <>
            <CustomerFacts fields={fields} />
            <Slot of={slots.customerSections} customerId={customerId} />
          </>
        ) : (
          <Activity customerId={customerId} />
        )}
      </Tabs>
    </Modal>
  );
}

function CustomerFacts({ fields }: { fields: CustomerFields }) {
  const t = useT("tessaron.customers");
  const dates = useDates();
  const language = useLanguage();
  const writers: Partial<Record<FieldName, (value: string) => string>> = {
    birthDate: dates.calendarDate,
    country: (country) => countryName(country, language),
    groupId: (groupId) => customerGroupName(groupId) ?? t("removed_group"),
    vatTreatment: (treatment) => t(`vat_${treatment}`),
  };

  return (
    <Details>
      {fieldNames(fields).map((name) => {
        const value = fields[name];
        return (
          value && (
            <Detail key={name} label={fieldLabel(name, fields)}>
              {writers[name]?.(value) ?? typed(value)}
            </Detail>
          )
        );
      })}
    </Details>
  );
}
