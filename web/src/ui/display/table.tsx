import { ArrowDown, ArrowUp } from "lucide-react";
import { type ComponentProps, type Key, type ReactNode, useMemo, useState } from "react";
import { cn } from "../cn";

/** `className` styles the scrolling frame; give it a height and the head stays in view. */
export function Table({ className, ...props }: ComponentProps<"table">) {
  return (
    <div
      data-slot="table-container"
      className={cn("shrink-0 overflow-auto rounded-xl border bg-surface", className)}
    >
      <table className="w-full border-separate border-spacing-0" {...props} />
    </div>
  );
}

interface CellOptions {
  /** Figures line up at the end of the cell. */
  numeric?: boolean;
}

export function TableHead({ numeric, className, ...props }: ComponentProps<"th"> & CellOptions) {
  return (
    <th
      data-slot="table-head"
      scope="col"
      className={cn(
        "eyebrow sticky top-0 z-1 h-10 whitespace-nowrap border-b bg-surface px-4",
        numeric ? "text-end" : "text-start",
        className,
      )}
      {...props}
    />
  );
}

export function TableCell({ numeric, className, ...props }: ComponentProps<"td"> & CellOptions) {
  return (
    <td
      className={cn("h-12 px-4 py-1.5", numeric && "whitespace-nowrap text-end tabular-nums", className)}
      {...props}
    />
  );
}

export function TableRow({
  onPress,
  selected,
  className,
  ...props
}: ComponentProps<"tr"> & { onPress?: () => void; selected?: boolean }) {
  return (
    <tr
      tabIndex={onPress && 0}
      aria-current={selected || undefined}
      onClick={onPress}
      onKeyDown={(event) => {
        if (!onPress || event.target !== event.currentTarget || !["Enter", " "].includes(event.key)) return;
        event.preventDefault();
        onPress();
      }}
      className={cn(
        "-outline-offset-2 not-last:*:border-b",
        onPress && "cursor-pointer hover:bg-fg/4 active:bg-fg/8",
        selected && "bg-primary-soft hover:bg-primary-soft",
        className,
      )}
      {...props}
    />
  );
}

export interface Column<Row> extends CellOptions {
  id: string;
  header: ReactNode;
  cell: (row: Row) => ReactNode;
  /** Makes the column sortable by this value. */
  sortBy?: (row: Row) => string | number;
  footer?: ReactNode;
  /** For every cell of the column: a width, or "narrow:hidden". */
  className?: string;
}

interface Sorting {
  id: string;
  descending: boolean;
}

function sortRows<Row>(
  rows: readonly Row[],
  sortBy: Column<Row>["sortBy"],
  descending = false,
): readonly Row[] {
  if (!sortBy) return rows;
  const compare = (a: string | number, b: string | number) =>
    typeof a === "number" && typeof b === "number" ? a - b : String(a).localeCompare(String(b));
  return rows.toSorted((a, b) => compare(sortBy(a), sortBy(b)) * (descending ? -1 : 1));
}

function ColumnHead<Row>({
  column,
  sorting,
  onSort,
}: {
  column: Column<Row>;
  sorting?: Sorting;
  onSort: (sorting: Sorting) => void;
}) {
  const { id, header, numeric, className } = column;
  if (!column.sortBy)
    return (
      <TableHead numeric={numeric} className={className}>
        {header}
      </TableHead>
    );

  const descending = sorting?.id === id ? sorting.descending : undefined;
  const order = descending ? "descending" : "ascending";
  return (
    <TableHead numeric={numeric} className={className} aria-sort={descending === undefined ? "none" : order}>
      <button
        type="button"
        className="inline-flex h-10 items-center gap-1 uppercase hover:text-fg"
        onClick={() => onSort({ id, descending: descending === undefined ? Boolean(numeric) : !descending })}
      >
        {header}
        {descending !== undefined && (descending ? <ArrowDown /> : <ArrowUp />)}
      </button>
    </TableHead>
  );
}

interface DataTableProps<Row> {
  columns: readonly Column<Row>[];
  rows: readonly Row[];
  rowKey: (row: Row, index: number) => Key;
  onRowPress?: (row: Row) => void;
  selectedKey?: Key | null;
  rowClassName?: (row: Row) => string | false | undefined;
  /** Shown under the head when there are no rows. */
  empty?: ReactNode;
  className?: string;
  "aria-label"?: string;
}

/** A table described by its columns. Beyond a few hundred rows, page it or use `VirtualList`. */
export function DataTable<Row>({
  columns,
  rows,
  rowKey,
  onRowPress,
  selectedKey,
  rowClassName,
  empty,
  ...table
}: DataTableProps<Row>) {
  const [sorting, setSorting] = useState<Sorting>();
  const sortBy = columns.find((column) => column.id === sorting?.id)?.sortBy;
  const sorted = useMemo(() => sortRows(rows, sortBy, sorting?.descending), [rows, sortBy, sorting]);

  const cells = (content: (column: Column<Row>) => ReactNode) =>
    columns.map((column) => (
      <TableCell key={column.id} numeric={column.numeric} className={column.className}>
        {content(column)}
      </TableCell>
    ));

  return (
    <Table {...table}>
      <thead>
        <tr>
          {columns.map((column) => (
            <ColumnHead key={column.id} column={column} sorting={sorting} onSort={setSorting} />
          ))}
        </tr>
      </thead>
      <tbody>
        {sorted.map((row, index) => (
          <TableRow
            key={rowKey(row, index)}
            selected={rowKey(row, index) === selectedKey}
            className={rowClassName?.(row) || undefined}
            onPress={onRowPress && (() => onRowPress(row))}
          >
            {cells((column) => column.cell(row))}
          </TableRow>
        ))}
        {rows.length === 0 && empty && (
          <tr>
            <td colSpan={columns.length} className="p-6 text-center text-fg-muted">
              {empty}
            </td>
          </tr>
        )}
      </tbody>
      {rows.length > 0 && columns.some((column) => column.footer !== undefined) && (
        <tfoot>
          <tr className="bg-fg/4 font-bold *:border-t">{cells((column) => column.footer)}</tr>
        </tfoot>
      )}
    </Table>
  );
}
