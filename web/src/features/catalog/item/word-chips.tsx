import type { LucideIcon } from "lucide-react";
import { toggled, unlessEmpty } from "@/domain/lists";
import { Chip } from "@/ui";

interface WordChipsProps {
  choices: readonly { word: string; label: string; icon?: LucideIcon; note?: string }[];
  /** It may hold other words too, which are kept. */
  words: string[] | undefined;
  onChange(words: string[] | undefined): void;
}

/** Toggles for some of the words of an item's tags or allergens. */
export function WordChips({ choices, words = [], onChange }: WordChipsProps) {
  return (
    <div className="flex flex-wrap gap-2">
      {choices.map(({ word, label, icon, note }) => {
        const held = words.find((each) => each.toLowerCase() === word);
        return (
          <Chip
            key={word}
            icon={icon}
            selected={held !== undefined}
            onClick={() => onChange(unlessEmpty(toggled(words, held ?? word, held === undefined)))}
          >
            {label}
            {note && <span className="font-normal text-xs opacity-70">{note}</span>}
          </Chip>
        );
      })}
    </div>
  );
}
