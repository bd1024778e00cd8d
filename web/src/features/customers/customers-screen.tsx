import { Archive, Plus, Users } from "lucide-react";
import { useState } from "react";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import type { CustomerFields, CustomerView } from "@/native/bindings.gen";
import { useShutNotice } from "@/parts/shut-notice";
import { Button, Chip, Page, PageBody, PageHeader, PageToolbar, Segmented } from "@/ui";
import { CustomerList, CustomerSearchField } from "./customer-list";
import { CustomerDialog } from "./dialog/customer-dialog";
import { NewCustomerDialog } from "./dialog/edit-dialogs";
import { KINDS } from "./options";
import { useCustomerSearch } from "./use-customer-search";

export function CustomersScreen() {
  const t = useT("tessaron.customers");
  const shut = useShutNotice("customers.read", "customers", Users, t("not_yours"), t("module_off"));
  return shut ?? <Registry />;
}

function Registry() {
  const t = useT("tessaron.customers");
  const mayWrite = useCan("customers.write");
  const [opened, setOpened] = useState<CustomerView>();
  const [seed, setSeed] = useState<Partial<CustomerFields>>();
  const search = useCustomerSearch({ active: !opened && !seed, onRecognised: setOpened });
  const { kind, includeArchived } = search.criteria;

  return (
    <Page>
      <PageHeader
        title={t("title")}
        actions={
          mayWrite && (
            <Button icon={Plus} onClick={() => setSeed({})}>
              {t("new_button")}
            </Button>
          )
        }
      />
      <PageToolbar>
        <CustomerSearchField search={search} className="min-w-56 flex-1" />
        <Segmented
          aria-label={t("kind")}
          options={[
            { value: "", label: t("filter_all") },
            ...KINDS.map((value) => ({ value, label: t(`filter_${value}`) })),
          ]}
          value={kind ?? ""}
          onChange={(chosen) => search.narrow({ kind: chosen || null })}
        />
        <Chip
          icon={Archive}
          selected={includeArchived}
          onClick={() => search.narrow({ includeArchived: !includeArchived })}
        >
          {t("show_archived")}
        </Chip>
      </PageToolbar>
      <PageBody fill className="gap-3">
        <CustomerList search={search} onPick={setOpened} onCreate={setSeed} />
      </PageBody>
      {opened && (
        <CustomerDialog customer={opened} onChange={setOpened} onClose={() => setOpened(undefined)} />
      )}
      {seed && (
        <NewCustomerDialog
          seed={seed}
          onCreated={() => search.narrow({})}
          onClose={() => setSeed(undefined)}
        />
      )}
    </Page>
  );
}
