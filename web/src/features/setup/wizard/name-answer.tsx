import { textLimits } from "@/native/bindings.gen";
import { Field, Input } from "@/ui";
import type { StepProps } from "./answers";

const LIMITS = { venueName: textLimits.venueName, ownerName: textLimits.staffName };

/** The name that a step asks first: the whole row, focused, as long as the name may be. */
export function NameAnswer({
  name,
  label,
  answers,
  answer,
}: StepProps & { name: keyof typeof LIMITS; label: string }) {
  return (
    <Field label={label} className="col-span-full">
      <Input
        autoFocus
        limit={LIMITS[name]}
        value={answers[name]}
        onValueChange={(typed) => answer({ [name]: typed })}
      />
    </Field>
  );
}
