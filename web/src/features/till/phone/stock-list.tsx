import { PackageSearch } from "lucide-react";
import { type ReactNode, useState } from "react";
import { useT } from "@/i18n";
import { EmptyState, ListRow, PageBody, PageToolbar, SearchField, VirtualList } from "@/ui";
import { fold } from "../catalog/shelf";

interface StockListProps<Row> {
  rows: Row[];
  describe(row: NoInfer<Row>): string;
  trailing(row: NoInfer<Row>): ReactNode;
  onPick(row: NoInfer<Row>): void;
  /** Beside the search. */
  scanner: ReactNode;
}

/** Goods to pick one of, by name. */
export function StockList<Row extends { id: string; name: string }>({
  rows,
  describe,
  trailing,
  onPick,
  scanner,
}: StockListProps<Row>) {
  const t = useT();
  const [query, setQuery] = useState("");
  const shown = rows
    .filter(({ name }) => fold(name).includes(fold(query.trim())))
    .sort((first, second) => first.name.localeCompare(second.name));
  return (
    <>
      <PageToolbar>
        <SearchField className="w-auto flex-1" value={query} onChange={setQuery} />
        {scanner}
      </PageToolbar>
      <PageBody fill className="pb-3">
        {shown.length === 0 ? (
          <EmptyState
            icon={PackageSearch}
            title={t(query ? "common.no_matches" : "tessaron.stock.nothing_tracked")}
          />
        ) : (
          <VirtualList
            className="rounded-xl border bg-surface"
            items={shown}
            itemKey={(row) => row.id}
            renderItem={(row) => (
              <ListRow
                className="border-b"
                title={row.name}
                description={describe(row)}
                trailing={trailing(row)}
                onPress={() => onPick(row)}
              />
            )}
          />
        )}
      </PageBody>
    </>
  );
}
