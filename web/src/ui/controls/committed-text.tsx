import { type ComponentProps, useEffect, useState } from "react";
import { Input, TextArea } from "./input";

type Shared = { value: string; onCommit(value: string): void };
type Taken = "value" | "onBlur" | "onValueChange";

/** What is typed, written when the field loses focus; what is stored meanwhile shows once it changes. */
function useCommitted({ value, onCommit }: Shared) {
  const [draft, setDraft] = useState(value);
  useEffect(() => setDraft(value), [value]);
  return { value: draft, onValueChange: setDraft, onBlur: () => draft !== value && onCommit(draft) };
}

/** A text field that is written when it loses focus. */
export function CommittedText({
  value,
  onCommit,
  ...props
}: Shared & Omit<ComponentProps<typeof Input>, Taken>) {
  return <Input {...props} {...useCommitted({ value, onCommit })} />;
}

/** A text of several lines that is written when it loses focus. */
export function CommittedArea({
  value,
  onCommit,
  ...props
}: Shared & Omit<ComponentProps<typeof TextArea>, Taken>) {
  return <TextArea {...props} {...useCommitted({ value, onCommit })} />;
}
