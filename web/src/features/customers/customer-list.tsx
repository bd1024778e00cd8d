// The search's box and what it found.

import { Building2, IdCard, UserRound, UserRoundPlus, Users } from "lucide-react";
import { customerGroupName } from "@/domain/customer-groups";
import type { IdentityDocument } from "@/domain/identity/document";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import type { CustomerFields, CustomerView } from "@/native/bindings.gen";
import {
  Badge,
  Banner,
  Button,
  EmptyState,
  ErrorState,
  IconBadge,
  List,
  ListRow,
  LoadingState,
  SearchField,
  typed,
} from "@/ui";
import { asksSecondName } from "./options";
import { quickAdds } from "./quick-add";
import type { CustomerSearch } from "./use-customer-search";

export function CustomerSearchField({ search, className }: { search: CustomerSearch; className?: string }) {
  const t = useT("tessaron.customers");
  return (
    <SearchField
      className={className}
      placeholder={t(search.scans ? "search_or_scan" : "search")}
      value={search.criteria.text}
      onChange={(text) => search.narrow({ text })}
    />
  );
}

interface CustomerListProps {
  search: CustomerSearch;
  onPick(customer: CustomerView): void;
  onCreate(seed: Partial<CustomerFields>): void;
}

export function CustomerList({ search, onPick, onCreate }: CustomerListProps) {
  const t = useT("tessaron.customers");
  const { data, error, refetch } = search.results;
  const { text, unknownDocument } = search.criteria;
  if (error) return <ErrorState title={t("load_failed")} onRetry={refetch} />;
  if (!data) return <LoadingState />;
  if (unknownDocument) return <UnknownDocument document={unknownDocument} onCreate={onCreate} />;
  if (data.items.length === 0) return <NobodyFound text={text.trim()} onCreate={onCreate} />;

  return (
    <>
      <List className="min-h-0 shrink overflow-y-auto *:shrink-0 *:py-2">
        {data.items.map((customer) => (
          <CustomerRow key={customer.customerId} customer={customer} onPress={() => onPick(customer)} />
        ))}
      </List>
      <footer className="flex shrink-0 items-center justify-between gap-3 text-caption text-fg-muted">
        {t("shown_of", { shown: data.items.length, total: data.total })}
        {data.items.length < data.total && (
          <Button variant="outline" size="sm" onClick={search.showMore}>
            {t("show_more")}
          </Button>
        )}
      </footer>
    </>
  );
}

function CustomerRow({
  customer: { fields, archived },
  onPress,
}: {
  customer: CustomerView;
  onPress(): void;
}) {
  const t = useT("tessaron.customers");
  // At the till whoever works the order picks the customer, but how to reach one, and their ID number, are
  // shown only to whoever may read the customers.
  const mayRead = useCan("customers.read");
  const group = customerGroupName(fields.groupId);
  const isCompany = fields.kind === "company";
  return (
    <ListRow
      leading={<IconBadge icon={isCompany ? Building2 : UserRound} tone={isCompany ? "info" : "primary"} />}
      title={typed(fields.displayName)}
      description={(mayRead ? [fields.idNumber, fields.phone] : [])
        .filter(Boolean)
        .map((text) => typed(text ?? ""))
        .join(" · ")}
      trailing={
        <span className="flex gap-1 narrow:flex-col narrow:items-end">
          {group && <Badge>{group}</Badge>}
          {fields.vatTreatment === "exempt" && <Badge tone="info">{t("vat_exempt")}</Badge>}
          {archived && <Badge tone="warn">{t("archived")}</Badge>}
        </span>
      }
      onPress={onPress}
    />
  );
}

function NobodyFound({ text, onCreate }: { text: string } & Pick<CustomerListProps, "onCreate">) {
  const t = useT("tessaron.customers");
  const offers = useCan("customers.write") ? quickAdds(text) : [];
  if (!text) return <EmptyState icon={Users} title={t("empty")} description={t("empty_hint")} />;
  return (
    <EmptyState
      icon={Users}
      title={t("no_match", { text })}
      action={offers.map(({ as, seed }) => (
        <Button key={as} variant="outline" icon={UserRoundPlus} onClick={() => onCreate(seed)}>
          {t(`quick_add_${as}`)}
        </Button>
      ))}
    />
  );
}

function UnknownDocument({
  document,
  onCreate,
}: { document: IdentityDocument } & Pick<CustomerListProps, "onCreate">) {
  const t = useT("tessaron.customers");
  const mayWrite = useCan("customers.write");
  const { name, ...facts } = document;
  const seed = {
    kind: "individual",
    displayName: name,
    [asksSecondName() ? "legalNameIntl" : "legalName"]: name,
    ...facts,
  };
  return (
    <Banner
      icon={IdCard}
      title={name}
      action={mayWrite && <Button onClick={() => onCreate(seed)}>{t("scan_create")}</Button>}
    >
      {t("scan_unknown", { id: document.idNumber })}
    </Banner>
  );
}
