// Puts a copied catalog into the venue's document: checked first, then a new brand made if one is wanted, then saved.

import type { CatalogDocument, CatalogSection } from "@/domain/catalog/types";
import { freeSlug } from "@/domain/slugs";

export interface CopyInto {
  document: CatalogDocument;
  sections: CatalogSection[];
  /** A new brand by name, among the slugs taken, or a brand whose menu is replaced. */
  target: { name: string; taken: readonly string[] } | { slug: string };
  validate(document: CatalogDocument): string[];
  addBrand(name: string): Promise<string>;
  save(document: CatalogDocument): Promise<unknown>;
}

const withBrand = (document: CatalogDocument, slug: string, sections: CatalogSection[]): CatalogDocument => ({
  ...document,
  brands: [...document.brands.filter((each) => each.brand !== slug), { brand: slug, sections }],
});

/** The brand the copy went to, or the problems that kept it from being saved. */
export async function copyInto(copy: CopyInto): Promise<{ slug: string } | { problems: string[] }> {
  const { target } = copy;
  // The slug that the new brand will get, so that a refused copy leaves no empty brand behind.
  const planned = "slug" in target ? target.slug : freeSlug(target.name, "brand", target.taken);
  const problems = copy.validate(withBrand(copy.document, planned, copy.sections));
  if (problems.length > 0) return { problems };
  const slug = "slug" in target ? target.slug : await copy.addBrand(target.name);
  await copy.save(withBrand(copy.document, slug, copy.sections));
  return { slug };
}
