// Asking why money is being taken off or given back.

import { useState } from "react";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { ask, Chip, Field, Input, Modal, RadioCards, SubmitActions } from "@/ui";

/** The usual reasons are a tap away, since a till seldom has a keyboard. */
const USUAL_REASONS = {
  void: ["mistake", "changed_mind", "unavailable", "long_wait"],
  comp: ["on_the_house", "complaint", "long_wait", "staff"],
  discount: ["regular", "promotion", "complaint", "staff"],
  charge: ["guest_asked", "complaint", "mistake"],
  refund: ["complaint", "mistake", "changed_mind"],
  return: ["faulty", "changed_mind", "mistake"],
  reopen: ["mistake", "guest_asked"],
  write_off: ["walked_out", "payment_failed"],
};

interface ReasonFieldProps {
  /** Selects the reasons that are offered. */
  act?: keyof typeof USUAL_REASONS;
  /** Offered instead, for an act that is not on an order. */
  suggestions?: string[];
  value: string;
  onChange(reason: string): void;
}

export function ReasonField({ act, suggestions = [], value, onChange }: ReasonFieldProps) {
  const t = useT("tessaron.reason");
  const usual = act ? USUAL_REASONS[act].map((key) => t(`usual.${key}`)) : suggestions;
  return (
    <Field label={t("label")}>
      <Input limit={textLimits.commandText} value={value} onValueChange={onChange} />
      <div className="mt-1 flex flex-wrap gap-2 empty:hidden">
        {usual.map((reason) => (
          <Chip key={reason} selected={reason === value} onClick={() => onChange(reason)}>
            {reason}
          </Chip>
        ))}
      </div>
    </Field>
  );
}

interface ReasonQuestion extends Pick<ReasonFieldProps, "act"> {
  title: string;
  description?: string;
  confirmLabel: string;
  /** Also asks whether the kitchen had made it, which decides what happens to its stock. */
  askMade?: boolean;
}

interface Reason {
  reason: string;
  made?: boolean;
}

export function askReason(question: ReasonQuestion): Promise<Reason | undefined> {
  return ask<Reason>((answer) => <ReasonDialog {...question} answer={answer} />);
}

function ReasonDialog({
  act,
  title,
  description,
  confirmLabel,
  askMade,
  answer,
}: ReasonQuestion & { answer(reason?: Reason): void }) {
  const t = useT();
  const [reason, setReason] = useState("");
  const [made, setMade] = useState<"yes" | "no">();
  const complete = reason.trim() !== "" && (!askMade || made !== undefined);

  return (
    <Modal
      title={title}
      description={description}
      onClose={() => answer()}
      onSubmit={() => answer({ reason: reason.trim(), made: made && made === "yes" })}
      footer={
        <SubmitActions
          label={confirmLabel}
          onCancel={() => answer()}
          disabled={!complete}
          destructive={act === "void"}
        />
      }
    >
      <ReasonField act={act} value={reason} onChange={setReason} />
      {askMade && (
        <Field label={t("tessaron.reason.made")}>
          <RadioCards<"yes" | "no">
            value={made}
            onChange={setMade}
            options={[
              { value: "yes", label: t("tessaron.reason.made_yes") },
              { value: "no", label: t("tessaron.reason.made_no") },
            ]}
          />
        </Field>
      )}
    </Modal>
  );
}
