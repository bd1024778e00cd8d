import { Fragment, type ReactNode } from "react";
import { create } from "zustand";
import { t } from "@/i18n";
import { Button } from "../controls/button";
import { Modal } from "./modal";

interface Question {
  id: number;
  dialog: ReactNode;
  dismiss: () => void;
}

const useQuestions = create<Question[]>(() => []);
let lastId = 0;

/**
 * Shows a dialog from anywhere and waits for its answer. The dialog gives it by calling `answer`;
 * a dismissed dialog answers nothing.
 */
export function ask<Answer>(
  render: (answer: (value?: Answer) => void) => ReactNode,
): Promise<Answer | undefined> {
  return new Promise((resolve) => {
    const id = ++lastId;
    const answer = (value?: Answer) => {
      useQuestions.setState((open) => open.filter((question) => question.id !== id), true);
      resolve(value);
    };
    useQuestions.setState((open) => [...open, { id, dialog: render(answer), dismiss: () => answer() }], true);
  });
}

/** Withdraws every open question, as when the person who was asked signs out. */
export function dismissQuestions() {
  for (const question of useQuestions.getState()) question.dismiss();
}

export function QuestionHost() {
  return useQuestions().map(({ id, dialog }) => <Fragment key={id}>{dialog}</Fragment>);
}

interface Confirmation {
  title: ReactNode;
  description?: ReactNode;
  /** Names the act: "Void order" rather than "OK". */
  confirmLabel?: string;
  cancelLabel?: string;
  destructive?: boolean;
}

/** `if (await confirm({ title, confirmLabel })) …` */
export async function confirm({
  title,
  description,
  confirmLabel,
  cancelLabel,
  destructive,
}: Confirmation): Promise<boolean> {
  const agreed = await ask<boolean>((answer) => (
    <Modal
      role="alertdialog"
      className="max-w-md"
      title={title}
      description={description}
      showCloseButton={false}
      onClose={() => answer(false)}
      footer={
        <>
          <Button variant="outline" onClick={() => answer(false)}>
            {cancelLabel ?? t("common.cancel")}
          </Button>
          <Button variant={destructive ? "destructive" : "default"} onClick={() => answer(true)}>
            {confirmLabel ?? t("common.confirm")}
          </Button>
        </>
      }
    />
  ));
  return agreed === true;
}
