export const SHORTEST_QUERY = 2;

export interface SearchablePage {
  label: string;
  hint: string;
  groupLabel: string;
  fieldTexts: { label: string; hint: string }[];
}

export interface SearchHit<Page> {
  page: Page;
  rank: number;
  /** The label of the field that matched. */
  field?: string;
  /** What is said after the group: the field, or the hint that matched. */
  context?: string;
}

export const tidyQuery = (text: string) => text.trim().toLowerCase().replace(/\s+/g, " ");

/** 0 when the query starts a word of the text, 1 when it is only inside one, and infinity when it is absent. */
function penalty(text: string, query: string): number {
  const before = tidyQuery(text).split(query).slice(0, -1);
  if (before.length === 0) return Infinity;
  const startsWord = before.some((part, index) => (part === "" ? index === 0 : !/[\p{L}\p{N}]$/u.test(part)));
  return startsWord ? 0 : 1;
}

function bestHit<Page extends SearchablePage>(page: Page, query: string): SearchHit<Page> {
  const hit = (rank: number, text: string, where: { field?: string; context?: string } = {}) => ({
    page,
    rank: rank + penalty(text, query),
    ...where,
  });
  const fieldHits = page.fieldTexts
    .toSorted((a, b) => a.label.length - b.label.length)
    .flatMap(({ label, hint }) => [
      hit(10, label, { field: label, context: label }),
      hit(25, hint, { field: label, context: label }),
    ]);
  return [
    hit(0, page.label),
    hit(20, page.hint, { context: page.hint }),
    hit(30, page.groupLabel),
    ...fieldHits,
  ].reduce((best, next) => (next.rank < best.rank ? next : best));
}

/** The pages that match, the best first; equals keep the order of `pages`. */
export function searchPages<Page extends SearchablePage>(pages: Page[], text: string): SearchHit<Page>[] {
  const query = tidyQuery(text);
  if (query.length < SHORTEST_QUERY) return [];
  return pages
    .map((page) => bestHit(page, query))
    .filter((hit) => Number.isFinite(hit.rank))
    .sort((a, b) => a.rank - b.rank);
}
