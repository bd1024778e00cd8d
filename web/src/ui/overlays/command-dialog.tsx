// Dialogs that end in one act, such as a command, and stay open with what was entered when it does not go through.

import { type ReactNode, useState } from "react";
import { useT } from "@/i18n";
import { Button } from "../controls/button";
import { useSingleFlight } from "../single-flight";
import type { DialogSize } from "./dialog";
import { Modal } from "./modal";

export interface CommandDialogProps {
  title: string;
  description?: string;
  size?: DialogSize;
  confirmLabel: string;
  destructive?: boolean;
  /** Enough has been entered. */
  ready: boolean;
  /** Answers something when it went through, which closes the dialog. */
  submit(): Promise<unknown>;
  onClose(): void;
  /** Takes the place of `onClose` after a success. */
  onDone?(): void;
  /** A button before "Cancel". */
  otherAction?: ReactNode;
  children: ReactNode;
}

export function CommandDialog({
  confirmLabel,
  destructive,
  ready,
  submit,
  onClose,
  onDone = onClose,
  otherAction,
  ...modal
}: CommandDialogProps) {
  const t = useT("common");
  const { run, running } = useSingleFlight();
  const busy = running !== undefined;

  async function confirm() {
    if (ready && (await submit())) onDone();
  }

  return (
    <Modal
      {...modal}
      onClose={() => busy || onClose()}
      onSubmit={() => run("confirm", confirm)}
      footer={
        <>
          {otherAction}
          <Button variant="outline" disabled={busy} onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button
            type="submit"
            variant={destructive ? "destructive" : "default"}
            disabled={!ready}
            busy={busy}
          >
            {confirmLabel}
          </Button>
        </>
      }
    />
  );
}

interface TextDialogProps extends Omit<CommandDialogProps, "ready" | "submit" | "children"> {
  /** The text as it stands. Only another one can be confirmed. */
  current?: string;
  allowEmpty?: boolean;
  /** Is given the text trimmed. */
  submit(text: string): Promise<unknown>;
  field(text: string, setText: (text: string) => void): ReactNode;
}

/** For a command that needs one text: a reason, a name, a note. */
export function TextCommandDialog({ current = "", allowEmpty, submit, field, ...dialog }: TextDialogProps) {
  const [text, setText] = useState(current);
  const trimmed = text.trim();
  return (
    <CommandDialog
      {...dialog}
      ready={trimmed !== current && (trimmed !== "" || allowEmpty === true)}
      submit={() => submit(trimmed)}
    >
      {field(text, setText)}
    </CommandDialog>
  );
}
