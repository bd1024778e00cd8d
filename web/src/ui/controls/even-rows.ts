import { type RefObject, useLayoutEffect } from "react";

/**
 * How many segments each row holds where the segments, `widths` wide each at their longest, do not fit one row
 * of `room`: the fewest rows that share them evenly, the fuller rows first, each segment of a row as wide as the
 * others there, and never one alone under rows of more; where no such rows fit, one segment under the other.
 * Undefined where they all fit one row.
 */
export function evenRows(widths: readonly number[], room: number): number[] | undefined {
  const count = widths.length;
  if (count < 2 || widths.reduce((sum, width) => sum + width, 0) <= room + 0.5) return undefined;
  for (let rows = 2; rows < count; rows++) {
    const fewer = Math.floor(count / rows);
    if (fewer < 2) break;
    const counts = Array.from({ length: rows }, (_, row) => fewer + (row < count % rows ? 1 : 0));
    let start = 0;
    const fits = counts.every((inRow) => {
      const widest = Math.max(...widths.slice(start, start + inRow));
      start += inRow;
      return widest * inRow <= room + 0.5;
    });
    if (fits) return counts;
  }
  return Array.from({ length: count }, () => 1);
}

const greatestDivisor = (a: number, b: number): number => (b === 0 ? a : greatestDivisor(b, a % b));

/**
 * What each segment of a group takes with its name on one line, read from a copy out of the flow, so that the
 * part around the group, which may be as wide as what it holds, is laid out no other way meanwhile.
 */
function oneLineWidths(group: HTMLElement): number[] {
  const copy = group.cloneNode(true) as HTMLElement;
  copy.removeAttribute("id");
  copy.setAttribute("aria-hidden", "true");
  copy.style.cssText =
    "position: absolute; visibility: hidden; display: flex; flex-wrap: nowrap; width: max-content; max-width: none";
  for (const segment of copy.children as HTMLCollectionOf<HTMLElement>)
    segment.style.cssText = "flex: none; white-space: nowrap";
  group.after(copy);
  const widths = [...copy.children].map((segment) => segment.getBoundingClientRect().width);
  copy.remove();
  return widths;
}

/**
 * Lays a group of segments out by `evenRows`: as a row that wraps where they fit one row, else as a grid whose
 * columns each row shares evenly. It measures before anything is drawn, and again when the group, the part it
 * sits in or what the segments say takes another width.
 */
export function useEvenRows(group: RefObject<HTMLElement | null>, says: string) {
  // biome-ignore lint/correctness/useExhaustiveDependencies: lays the rows again when what the segments say changes
  useLayoutEffect(() => {
    const part = group.current;
    if (!part) return;
    const lay = () => {
      const segments = [...part.children] as HTMLElement[];
      // As a row that wraps, the group takes all the width it may have wherever its segments do not fit one row.
      for (const property of ["display", "grid-template-columns"]) part.style.removeProperty(property);
      for (const segment of segments) segment.style.removeProperty("grid-column");
      const tops = new Set(segments.map((segment) => Math.round(segment.getBoundingClientRect().top)));
      if (tops.size < 2) return;
      const own = getComputedStyle(part);
      const room =
        part.clientWidth - Number.parseFloat(own.paddingLeft) - Number.parseFloat(own.paddingRight);
      const counts = evenRows(oneLineWidths(part), room);
      if (!counts) return;
      const [most = 1, least = 1] = [counts[0], counts.at(-1)];
      const columns = (most * least) / greatestDivisor(most, least);
      part.style.display = "inline-grid";
      part.style.gridTemplateColumns = `repeat(${columns}, minmax(0, 1fr))`;
      let row = 0;
      let left = counts[0] ?? 1;
      for (const segment of segments) {
        if (left === 0) left = counts[++row] ?? 1;
        segment.style.gridColumn = `span ${columns / (counts[row] ?? 1)}`;
        left--;
      }
    };
    lay();
    // Only another width changes the rows; the part around the group grows taller with much else.
    const widths = new Map<Element, number>();
    const observer = new ResizeObserver((entries) => {
      let isWider = false;
      for (const { target, contentRect } of entries) {
        isWider ||= Math.abs((widths.get(target) ?? -1) - contentRect.width) > 0.5;
        widths.set(target, contentRect.width);
      }
      if (isWider) lay();
    });
    observer.observe(part);
    if (part.parentElement) observer.observe(part.parentElement);
    // A face still loading gives every name another width once it has come.
    let isMounted = true;
    void document.fonts?.ready.then(() => isMounted && lay());
    return () => {
      isMounted = false;
      observer.disconnect();
    };
  }, [group, says]);
}
