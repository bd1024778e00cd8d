// The buttons that write a common remark into a note.

import { t } from "@/i18n";
import type { NoteBlockDef } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { asChoice, asText } from "../json-readers";
import { documentSetting } from "../settings";

const BUILT_IN_KEYS = [
  "allergy_nuts",
  "allergy_peanut",
  "allergy_gluten",
  "allergy_lactose",
  "allergy_shellfish",
  "allergy_egg",
  "vegan",
  "vegetarian",
  "not_spicy",
  "rush",
  "serve_together",
  "birthday",
] as const;

export const MAX_NOTE_BLOCK_LENGTH = 32;

export type NoteBlock = { key: (typeof BUILT_IN_KEYS)[number] } | { text: string };

export const BUILT_IN_NOTE_BLOCKS: readonly NoteBlock[] = BUILT_IN_KEYS.map((key) => ({ key }));

function readNoteBlocks(stored: Kept<NoteBlockDef>[], isStored: boolean): NoteBlock[] | undefined {
  if (!isStored) return undefined;
  return stored.flatMap((row): NoteBlock[] => {
    const key = asChoice(row.key, BUILT_IN_KEYS);
    if (key) return [{ key }];
    const text = asText(row.text)?.trim().slice(0, MAX_NOTE_BLOCK_LENGTH);
    return text ? [{ text }] : [];
  });
}

/** Nothing while the venue has no list of its own, which stands for the built-in blocks. */
export const noteBlocks = documentSetting(venueSettings.noteBlocks, readNoteBlocks);

export function noteBlockText(block: NoteBlock): string {
  return "key" in block ? t(`tessaron.order.note_blocks.${block.key}`) : block.text;
}

export function noteHolds(note: string, words: string): boolean {
  return note.split(",").some((part) => part.trim().toLowerCase() === words.trim().toLowerCase());
}

export function appendToNote(note: string, words: string): string {
  if (note.trim() === "") return words;
  return noteHolds(note, words) ? note : `${note.trimEnd()}, ${words}`;
}
