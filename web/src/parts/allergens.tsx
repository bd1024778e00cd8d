// The fourteen allergens that a menu has to declare.

import {
  Bean,
  CircleDot,
  Egg,
  Fish,
  Flower,
  Grip,
  LeafyGreen,
  type LucideIcon,
  Milk,
  Nut,
  Shell,
  Shrimp,
  Sprout,
  Wheat,
  Wine,
} from "lucide-react";
import { useT } from "@/i18n";

/** In the order in which they are listed. A slug also names its colour and its text. */
export const ALLERGENS: readonly { slug: string; icon: LucideIcon }[] = [
  { slug: "gluten", icon: Wheat },
  { slug: "crustacean", icon: Shrimp },
  { slug: "egg", icon: Egg },
  { slug: "fish", icon: Fish },
  { slug: "peanut", icon: Bean },
  { slug: "soy", icon: Sprout },
  { slug: "milk", icon: Milk },
  { slug: "nut", icon: Nut },
  { slug: "celery", icon: LeafyGreen },
  { slug: "mustard", icon: CircleDot },
  { slug: "sesame", icon: Grip },
  { slug: "sulphite", icon: Wine },
  { slug: "lupin", icon: Flower },
  { slug: "mollusc", icon: Shell },
];

/** An imported file may say "Milk" or "nuts", and an allergen must not go unshown for that. */
export function allergenSlugOf(word: string): string {
  return ALLERGENS.find(({ slug }) => [slug, `${slug}s`].includes(word.toLowerCase()))?.slug ?? word;
}

interface AllergenMarksProps {
  slugs: readonly string[] | undefined;
  /** With their names, instead of icons alone. */
  named?: boolean;
  /** Those beyond it are only counted. */
  limit?: number;
}

export function AllergenMarks({ slugs = [], named = false, limit }: AllergenMarksProps) {
  const t = useT("tessaron.allergens");
  const held = ALLERGENS.filter(({ slug }) => slugs.map(allergenSlugOf).includes(slug));
  const shown = held.slice(0, limit);
  return (
    <span className={named ? "flex flex-wrap gap-2" : "flex items-center gap-1 text-xs"}>
      {shown.map(({ slug, icon: Icon }) => (
        <span
          key={slug}
          data-slot="allergen-chip"
          title={t(slug)}
          style={{ color: `var(--color-allergen-${slug})` }}
          className={`flex items-center gap-1.5 rounded-pill bg-current/10 ${named ? "px-3 py-1.5" : "p-1"}`}
        >
          <Icon />
          {named && <span className="font-semibold text-caption">{t(slug)}</span>}
        </span>
      ))}
      {held.length > shown.length && <span className="text-fg-muted">+{held.length - shown.length}</span>}
    </span>
  );
}
