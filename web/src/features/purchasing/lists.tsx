import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import type { PurchaseOrder, Supplier } from "@/native/bindings.gen";
import { Badge, Button, Card, confirm, ListRow, Section, typed } from "@/ui";

export function StatusBadge({ status }: { status: PurchaseOrder["status"] }) {
  const t = useT("tessaron.purchasing");
  const tone = status === "issued" ? "primary" : status === "draft" ? "info" : "neutral";
  return <Badge tone={tone}>{t(status)}</Badge>;
}

export function OrderList({
  orders,
  selectedId,
  onSelect,
}: {
  orders: PurchaseOrder[];
  selectedId?: string;
  onSelect(id: string): void;
}) {
  const t = useT("tessaron.purchasing");
  return (
    <Section title={t("orders")}>
      {orders.length === 0 ? (
        <p className="text-fg-muted">{t("empty")}</p>
      ) : (
        <Card className="gap-0 p-0">
          <ul aria-label={t("orders")} className="divide-y">
            {orders.map((order) => (
              <li key={order.id}>
                <ListRow
                  title={typed(order.reference || order.supplier.name)}
                  description={typed(order.supplier.name)}
                  trailing={<StatusBadge status={order.status} />}
                  selected={order.id === selectedId}
                  onPress={() => onSelect(order.id)}
                />
              </li>
            ))}
          </ul>
        </Card>
      )}
    </Section>
  );
}

export function SupplierList({
  suppliers,
  onEdit,
  onFlipArchived,
  busy,
}: {
  suppliers: Supplier[];
  onEdit(supplier: Supplier): void;
  onFlipArchived(supplier: Supplier): void;
  busy: boolean;
}) {
  const t = useT("tessaron.purchasing");
  const mayWrite = useCan("purchasing.write");
  if (suppliers.length === 0) return null;

  async function flip(supplier: Supplier) {
    if (supplier.archived) {
      const question = {
        title: t("restore_question", { name: typed(supplier.name) }),
        confirmLabel: t("restore"),
      };
      if (!(await confirm(question))) return;
    }
    onFlipArchived(supplier);
  }

  return (
    <Section title={t("suppliers")}>
      <Card className="gap-0 p-0">
        <ul aria-label={t("suppliers")} className="divide-y">
          {suppliers.map((supplier) => (
            <li
              aria-label={supplier.name}
              key={supplier.id}
              className="flex min-h-14 flex-wrap items-center gap-x-2 px-4 py-2"
            >
              {/* A name of less room than this goes on a line of its own, its buttons under it; a longer one wraps
                  beside them, since two suppliers may differ only at the end of their names. */}
              <span className="min-w-0 flex-1 basis-40 break-words font-semibold">
                {typed(supplier.name)}
                {supplier.archived && <span className="font-normal text-fg-muted"> · {t("archived")}</span>}
              </span>
              {mayWrite && (
                <div className="ms-auto flex gap-2">
                  <Button variant="ghost" size="sm" disabled={busy} onClick={() => onEdit(supplier)}>
                    {t("edit")}
                  </Button>
                  <Button variant="ghost" size="sm" disabled={busy} onClick={() => void flip(supplier)}>
                    {supplier.archived ? t("restore") : t("archive")}
                  </Button>
                </div>
              )}
            </li>
          ))}
        </ul>
      </Card>
    </Section>
  );
}
