import { Plus } from "lucide-react";
import { useState } from "react";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import type { CustomerFields, CustomerView } from "@/native/bindings.gen";
import { Button, Modal } from "@/ui";
import { CustomerList, CustomerSearchField } from "./customer-list";
import { NewCustomerDialog } from "./dialog/edit-dialogs";
import { useCustomerSearch } from "./use-customer-search";

interface CustomerPickerProps {
  onPick(customerId: string, fields: CustomerFields): void;
  onClose(): void;
  onBirthDateScanned?(birthDate: string): void;
}

/** Finds the customer for an order or a booking, or makes them on the spot. */
export function CustomerPicker({ onPick, onClose, onBirthDateScanned }: CustomerPickerProps) {
  const t = useT("tessaron.customers");
  const mayWrite = useCan("customers.write");
  const [seed, setSeed] = useState<Partial<CustomerFields>>();
  const pick = ({ customerId, fields }: CustomerView) => onPick(customerId, fields);
  const search = useCustomerSearch({
    active: !seed,
    onScanned: ({ birthDate }) => birthDate && onBirthDateScanned?.(birthDate),
    onRecognised: pick,
  });

  if (seed) return <NewCustomerDialog seed={seed} onCreated={onPick} onClose={() => setSeed(undefined)} />;
  return (
    <Modal size="lg" title={t("pick_title")} onClose={onClose}>
      <div className="flex shrink-0 flex-wrap gap-2">
        <CustomerSearchField search={search} className="min-w-56 flex-1" />
        {mayWrite && (
          <Button variant="outline" icon={Plus} onClick={() => setSeed({})}>
            {t("new_button")}
          </Button>
        )}
      </div>
      <div className="flex h-96 min-h-0 flex-col gap-3">
        <CustomerList search={search} onPick={pick} onCreate={setSeed} />
      </div>
    </Modal>
  );
}
