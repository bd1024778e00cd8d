import { type ReactNode, useState } from "react";
import { Button, cn, Field, Input, Modal } from "@/ui";

/** A reason as staff choose it, and the words the platform is sent for it. */
export interface Reason {
  label: string;
  words: string;
}

interface ReasonDialogProps {
  title: string;
  description: string;
  reasons: readonly Reason[];
  /** Two columns of reasons where there is room, in place of one. */
  grid?: boolean;
  otherLabel: string;
  confirmLabel: string;
  closeLabel: string;
  /** While a reason is being sent. */
  busy?: boolean;
  /** Above the reasons. */
  before?: ReactNode;
  /** Between the reasons and staff's own words. */
  after?: ReactNode;
  onChoose(words: string): void;
  onClose(): void;
}

/** A reason is a sentence: on a phone, or in a longer language, it wraps inside its button. */
export const REASON_BUTTON = "h-auto min-h-12 max-w-full whitespace-normal py-2";

/** Asks why, by a reason of the list or in staff's own words; choosing a reason is the confirmation. */
export function ReasonDialog(props: ReasonDialogProps) {
  const { reasons, busy, onChoose, onClose } = props;
  const [other, setOther] = useState("");
  return (
    <Modal
      title={props.title}
      description={props.description}
      onClose={onClose}
      preventOutsideClose={other.trim() !== ""}
      footer={
        <Button variant="ghost" onClick={onClose}>
          {props.closeLabel}
        </Button>
      }
    >
      {props.before}
      <div className={cn("gap-2", props.grid ? "grid grid-cols-2 narrow:grid-cols-1" : "flex flex-col")}>
        {reasons.map(({ label, words }) => (
          <Button
            key={words}
            variant="outline"
            size="lg"
            className={REASON_BUTTON}
            disabled={busy}
            onClick={() => onChoose(words)}
          >
            {label}
          </Button>
        ))}
      </div>
      {props.after}
      <Field label={props.otherLabel}>
        <Input value={other} onValueChange={setOther} />
      </Field>
      <Button
        variant="destructive"
        busy={busy}
        disabled={other.trim() === ""}
        onClick={() => onChoose(other.trim())}
      >
        {props.confirmLabel}
      </Button>
    </Modal>
  );
}
