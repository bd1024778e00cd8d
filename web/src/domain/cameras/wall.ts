// A camera wall turns over its cameras a page at a time.

export interface WallOptions {
  showNames: boolean;
  overlay: boolean;
  rotate: boolean;
  pageSize: number;
  rotateSeconds: number;
}

export const WALL_DEFAULTS = { pageSize: 4, rotateSeconds: 20 } as const;
export const MIN_ROTATE_SECONDS = 5;

/** One page without rotation, with a page size of 0 or less, or with no more cameras than fit a page. */
export function wallPages<T>(
  cameras: readonly T[],
  { rotate, pageSize }: Pick<WallOptions, "rotate" | "pageSize">,
): T[][] {
  if (!rotate || pageSize <= 0 || cameras.length <= pageSize) return [[...cameras]];
  const pages: T[][] = [];
  for (let start = 0; start < cameras.length; start += pageSize)
    pages.push(cameras.slice(start, start + pageSize));
  return pages;
}

/** How long a page stays, in milliseconds. */
export function pageHoldMs(rotateSeconds: number): number {
  return Math.max(MIN_ROTATE_SECONDS, rotateSeconds) * 1000;
}
