import { useVirtualizer } from "@tanstack/react-virtual";
import {
  Fragment,
  type ReactNode,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from "react";
import { cn } from "../cn";

const pixelsOf = (rem: number) =>
  rem * Number.parseFloat(getComputedStyle(document.documentElement).fontSize);

interface VirtualProps<Item> {
  items: readonly Item[];
  itemKey: (item: Item) => string | number;
  renderItem: (item: Item, index: number) => ReactNode;
  /** A guess at a row's height; rows are measured once they are drawn. */
  rowHeightRem?: number;
  gapRem?: number;
  /** Brings this item into view whenever it changes. */
  scrollToIndex?: number;
  /** Goes back to the top whenever this changes, as for another search. */
  restartOn?: unknown;
  /** Called when the last row comes into view, to load more. */
  onEndReached?: () => void;
  className?: string;
}

/** A scrolling list that draws only the rows in view. It takes the height that its flex parent has left. */
export function VirtualList<Item>({
  items,
  itemKey,
  renderItem,
  rowHeightRem = 3.5,
  gapRem = 0,
  scrollToIndex,
  restartOn,
  onEndReached,
  className,
}: VirtualProps<Item>) {
  const scroller = useRef<HTMLDivElement>(null);
  const [rem] = useState(() => pixelsOf(1));
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    // biome-ignore lint/correctness/useExhaustiveDependencies: a new function would lay every row out again
    getItemKey: useCallback((index: number) => itemKey(items[index] as Item), [items]),
    estimateSize: () => rowHeightRem * rem,
    gap: gapRem * rem,
    overscan: 4,
  });
  const rows = virtualizer.getVirtualItems();
  const shownToEnd = rows.at(-1)?.index === items.length - 1 ? items.length : 0;

  useEffect(() => {
    if (scrollToIndex !== undefined) virtualizer.scrollToIndex(scrollToIndex);
  }, [scrollToIndex, virtualizer]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: it is the change that matters, not the value
  useLayoutEffect(() => {
    if (virtualizer.scrollOffset) virtualizer.scrollToOffset(0);
  }, [restartOn]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: once for each length of the list
  useEffect(() => {
    if (shownToEnd > 0) onEndReached?.();
  }, [shownToEnd]);

  return (
    <div ref={scroller} className={cn("min-h-0 flex-1 overflow-y-auto", className)}>
      <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {rows.map(({ key, index, start }) => (
          <div
            key={key}
            ref={virtualizer.measureElement}
            data-index={index}
            className="absolute inset-x-0"
            style={{ top: start }}
          >
            {renderItem(items[index] as Item, index)}
          </div>
        ))}
      </div>
    </div>
  );
}

/** The same for tiles, in as many columns as fit. */
export function VirtualGrid<Item>({
  items,
  itemKey,
  renderItem,
  minColumnRem,
  rowHeightRem = 6,
  gapRem = 0.5,
  scrollToIndex,
  ...list
}: VirtualProps<Item> & { minColumnRem: number }) {
  const frame = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(0);

  useLayoutEffect(() => {
    const element = frame.current;
    if (!element) return;
    const fit = () =>
      setColumns(Math.max(1, Math.floor(element.clientWidth / pixelsOf(minColumnRem + gapRem))));
    const observer = new ResizeObserver(fit);
    observer.observe(element);
    fit();
    return () => observer.disconnect();
  }, [minColumnRem, gapRem]);

  const rowStarts = useMemo(
    () => Array.from({ length: columns && Math.ceil(items.length / columns) }, (_, row) => row * columns),
    [items.length, columns],
  );
  const renderRow = (start: number) => (
    <div
      className="grid"
      style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`, gap: `${gapRem}rem` }}
    >
      {items.slice(start, start + columns).map((item, offset) => (
        <Fragment key={itemKey(item)}>{renderItem(item, start + offset)}</Fragment>
      ))}
    </div>
  );

  return (
    <div ref={frame} className="flex min-h-0 min-w-0 flex-1 flex-col">
      {columns > 0 && (
        <VirtualList
          items={rowStarts}
          itemKey={(start) => start}
          renderItem={renderRow}
          rowHeightRem={rowHeightRem}
          gapRem={gapRem}
          scrollToIndex={scrollToIndex === undefined ? undefined : Math.floor(scrollToIndex / columns)}
          {...list}
        />
      )}
    </div>
  );
}
