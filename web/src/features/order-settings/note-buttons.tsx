import { Plus, RotateCcw, X } from "lucide-react";
import { type FormEvent, useState } from "react";
import { removeAt } from "@/domain/lists";
import {
  BUILT_IN_NOTE_BLOCKS,
  MAX_NOTE_BLOCK_LENGTH,
  type NoteBlock,
  noteBlockText,
} from "@/domain/orders/note-blocks";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { Button, ButtonRow, Input } from "@/ui";

/** Equal for two buttons that are the same one. */
const identityOf = (block: NoteBlock) =>
  "key" in block ? `key:${block.key}` : `text:${block.text.toLowerCase()}`;

interface NoteButtonsProps {
  /** Nothing stands for the built-in buttons. */
  stored: NoteBlock[] | undefined;
  onChange(blocks: NoteBlock[] | undefined): void;
}

export function NoteButtons({ stored, onChange }: NoteButtonsProps) {
  const t = useT("tessaron.orders_settings");
  const [typed, setTyped] = useState("");
  const blocks = stored ?? BUILT_IN_NOTE_BLOCKS;
  const isListed = (block: NoteBlock) => blocks.some((listed) => identityOf(listed) === identityOf(block));
  const add = (block: NoteBlock) => isListed(block) || onChange([...blocks, block]);

  function addOwn(event: FormEvent) {
    event.preventDefault();
    add({ text: typed.trim().slice(0, MAX_NOTE_BLOCK_LENGTH) });
    setTyped("");
  }

  return (
    <div data-slot="field" className="flex flex-col gap-3">
      <div>
        <p className="font-semibold">{t("note_blocks")}</p>
        <p className="text-caption text-fg-muted">{t("note_blocks_hint")}</p>
      </div>
      <ButtonRow>
        {blocks.map((block, index) => (
          <Button
            key={identityOf(block)}
            variant="secondary"
            size="sm"
            aria-label={t("note_block_remove", { text: noteBlockText(block) })}
            onClick={() => onChange(removeAt(blocks, index))}
          >
            {noteBlockText(block)}
            <X className="text-fg-muted" />
          </Button>
        ))}
        {BUILT_IN_NOTE_BLOCKS.filter((block) => !isListed(block)).map((block) => (
          <Button
            key={identityOf(block)}
            variant="ghost"
            size="sm"
            icon={Plus}
            className="border-border-strong border-dashed text-fg-muted"
            onClick={() => add(block)}
          >
            {noteBlockText(block)}
          </Button>
        ))}
      </ButtonRow>
      <form className="flex flex-wrap gap-2" onSubmit={addOwn}>
        <Input
          className="w-56"
          limit={textLimits.commandText}
          aria-label={t("note_block_own")}
          placeholder={t("note_block_own")}
          value={typed}
          onValueChange={setTyped}
        />
        <Button type="submit" variant="outline" disabled={!typed.trim()}>
          {t("note_block_add")}
        </Button>
        {stored && (
          <Button variant="ghost" icon={RotateCcw} className="ms-auto" onClick={() => onChange(undefined)}>
            {t("note_blocks_restore")}
          </Button>
        )}
      </form>
    </div>
  );
}
