const MAX_SLUG_LENGTH = 48;

/** An id made from a name that is not yet taken: "flat-white", then "flat-white-2". */
export function freeSlug(name: string, fallback: string, taken: Iterable<string>): string {
  const words = name.toLowerCase().replace(/[^a-z0-9]+/g, "-");
  const base = words.replace(/^-|-$/g, "").slice(0, MAX_SLUG_LENGTH) || fallback;
  const used = taken instanceof Set ? taken : new Set(taken);
  let slug = base;
  for (let suffix = 2; used.has(slug); suffix++) slug = `${base}-${suffix}`;
  return slug;
}
