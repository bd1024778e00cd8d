// Writing a note, for a line or for the whole order.

import { useState } from "react";
import { appendToNote, BUILT_IN_NOTE_BLOCKS, noteBlockText, noteHolds } from "@/domain/orders/note-blocks";
import { ordering } from "@/domain/orders/settings";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { ask, Button, Chip, cn, Field, Input, Modal } from "@/ui";

interface NoteFieldProps {
  value: string;
  onChange(note: string): void;
  /** On a phone, keeps the blocks to one scrolling row. */
  brief?: boolean;
}

export function NoteField({ value, onChange, brief }: NoteFieldProps) {
  const t = useT("tessaron.order");
  const blocks = (useSetting(ordering.noteBlocks) ?? BUILT_IN_NOTE_BLOCKS).map(noteBlockText);
  return (
    <Field label={t("note")}>
      <Input
        limit={textLimits.commandText}
        value={value}
        onValueChange={onChange}
        placeholder={t("note_placeholder")}
      />
      <div
        className={cn(
          "mt-1 flex flex-wrap gap-1.5 empty:hidden",
          brief && "narrow:scroll-row narrow:-mx-5 narrow:flex-nowrap narrow:px-5",
        )}
      >
        {[...new Set(blocks)].map((words) => (
          <Chip
            key={words}
            selected={noteHolds(value, words)}
            onClick={() => onChange(appendToNote(value, words))}
          >
            {words}
          </Chip>
        ))}
      </div>
    </Field>
  );
}

/** Answers the new note, which is empty when it is to be removed. */
export function askNote(title: string, note: string | null): Promise<string | undefined> {
  return ask<string>((answer) => <NoteDialog title={title} saved={note ?? ""} answer={answer} />);
}

function NoteDialog({ title, saved, answer }: { title: string; saved: string; answer(note?: string): void }) {
  const t = useT("common");
  const [note, setNote] = useState(saved);
  return (
    <Modal
      size="lg"
      title={title}
      onClose={() => answer()}
      onSubmit={() => answer(note.trim() === saved ? undefined : note.trim())}
      footer={
        <>
          {saved && (
            <Button variant="outline" size="lg" onClick={() => answer("")}>
              {t("remove")}
            </Button>
          )}
          <Button type="submit" size="lg">
            {t("save")}
          </Button>
        </>
      }
    >
      <NoteField value={note} onChange={setNote} />
    </Modal>
  );
}
