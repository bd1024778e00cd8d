import { FileText, Lock, Plus, RefreshCw, Truck } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { useModule } from "@/domain/modules";
import { useMoneyFormat } from "@/domain/money";
import { useCan } from "@/domain/session";
import { purchasingQuery, stockQuery } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { PurchaseOrder, PurchasingView, StockUnitView, Supplier } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, Button, EmptyState, LoadingState, Page, PageBody, PageHeader, useSingleFlight } from "@/ui";
import { OrderList, SupplierList } from "./lists";
import { type OrderDraft, OrderEditor } from "./order-editor";
import { type Flight, OrderPanel } from "./order-panel";
import { newSupplier, SupplierDialog } from "./supplier-dialog";

export function PurchasingScreen() {
  const t = useT("tessaron.purchasing");
  if (!useCan("purchasing.read")) return <EmptyState icon={Lock} title={t("no_access")} />;
  return <Purchasing />;
}

function Purchasing() {
  const t = useT("tessaron.purchasing");
  const isOn = useModule("purchasing");
  const mayWrite = useCan("purchasing.write");
  const money = useMoneyFormat();
  const book = useNative(isOn ? purchasingQuery : null, { keepPrevious: true });
  const stock = useNative(isOn ? stockQuery : null, { keepPrevious: true });
  const [selectedId, setSelectedId] = useState<string>();
  const [supplier, setSupplier] = useState<Supplier>();
  const [draft, setDraft] = useState<OrderDraft>();
  const flight = useSingleFlight();

  const refresh = () => Promise.all([book.refetch(), stock.refetch()]);
  const failure =
    (book.error && !book.data) || (stock.error && !stock.data) ? (book.error ?? stock.error) : undefined;
  const live = book.data?.suppliers.filter(({ archived }) => !archived) ?? [];

  const header = (
    <PageHeader
      title={t("title")}
      description={t("description")}
      actions={
        <>
          <Button variant="ghost" icon={RefreshCw} aria-label={t("refresh")} onClick={() => void refresh()} />
          {isOn && mayWrite && (
            <>
              <Button variant="outline" icon={Plus} onClick={() => setSupplier(newSupplier())}>
                {t("new_supplier")}
              </Button>
              <Button
                icon={FileText}
                disabled={live.length === 0}
                onClick={() =>
                  setDraft({
                    id: crypto.randomUUID(),
                    expectedRevision: 0,
                    supplierId: live[0]?.id ?? "",
                    reference: "",
                    note: "",
                    lines: [],
                  })
                }
              >
                {t("new_order")}
              </Button>
            </>
          )}
        </>
      }
    />
  );

  let body: React.ReactNode;
  if (!isOn) body = <EmptyState icon={Truck} title={t("off_hint")} />;
  else if (failure)
    body = (
      <Banner tone="danger" title={t("load_failed")}>
        {failureText(failure)}
      </Banner>
    );
  else if (!book.data || !stock.data) body = <LoadingState />;
  else
    body = (
      <Book
        book={book.data}
        units={stock.data}
        selectedId={selectedId}
        onSelect={setSelectedId}
        onEditSupplier={setSupplier}
        onEditOrder={(order) =>
          setDraft({
            id: order.id,
            expectedRevision: order.revision,
            supplierId: order.supplier.id,
            reference: order.reference,
            note: order.note,
            lines: order.lines,
          })
        }
        flight={flight}
      />
    );

  return (
    <Page>
      {header}
      {body}
      {supplier && (
        <SupplierDialog
          supplier={supplier}
          onSaved={() => void refresh()}
          onClose={() => setSupplier(undefined)}
        />
      )}
      {draft && book.data && stock.data && (
        <OrderEditor
          draft={draft}
          suppliers={book.data.suppliers}
          units={stock.data}
          digits={money.digits}
          onSaved={(id) => {
            setSelectedId(id);
            void refresh();
          }}
          onClose={() => setDraft(undefined)}
        />
      )}
    </Page>
  );
}

function Book({
  book,
  units,
  selectedId,
  onSelect,
  onEditSupplier,
  onEditOrder,
  flight,
}: {
  book: PurchasingView;
  units: StockUnitView[];
  selectedId?: string;
  onSelect(id: string): void;
  onEditSupplier(supplier: Supplier): void;
  onEditOrder(order: PurchaseOrder): void;
  flight: Flight;
}) {
  const t = useT("tessaron.purchasing");
  const selected = book.orders.find(({ id }) => id === selectedId);

  async function flipArchived(supplier: Supplier) {
    await submitWithApproval("purchasing.supplier_save", {
      expectedRevision: supplier.revision,
      supplier: { ...supplier, archived: !supplier.archived },
    });
  }

  return (
    <PageBody className="grid grid-cols-[minmax(18rem,26rem)_1fr] items-start gap-5 narrow:grid-cols-1">
      <div className="flex flex-col gap-5">
        <OrderList orders={book.orders} selectedId={selectedId} onSelect={onSelect} />
        <SupplierList
          suppliers={book.suppliers}
          onEdit={onEditSupplier}
          onFlipArchived={(supplier) => flight.run(`archive:${supplier.id}`, () => flipArchived(supplier))}
          busy={flight.running !== undefined}
        />
      </div>
      {selected ? (
        <OrderPanel
          key={selected.id}
          book={book}
          order={selected}
          units={units}
          onEdit={() => onEditOrder(selected)}
          flight={flight}
        />
      ) : (
        <EmptyState className="narrow:hidden" icon={FileText} title={t("select_order")} />
      )}
    </PageBody>
  );
}
