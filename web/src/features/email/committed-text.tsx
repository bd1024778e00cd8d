import { type ComponentProps, useEffect, useState } from "react";
import { Input, TextArea } from "@/ui";

type Shared = { value: string; onCommit(value: string): void };

/** A text field that is written when it loses focus; what is stored meanwhile shows once it changes. */
export function CommittedText({
  value,
  onCommit,
  ...props
}: Shared & Omit<ComponentProps<typeof Input>, "value" | "onBlur" | "onValueChange">) {
  const [draft, setDraft] = useState(value);
  useEffect(() => setDraft(value), [value]);
  return (
    <Input
      {...props}
      value={draft}
      onValueChange={setDraft}
      onBlur={() => draft !== value && onCommit(draft)}
    />
  );
}

export function CommittedArea({
  value,
  onCommit,
  ...props
}: Shared & Omit<ComponentProps<typeof TextArea>, "value" | "onBlur" | "onValueChange">) {
  const [draft, setDraft] = useState(value);
  useEffect(() => setDraft(value), [value]);
  return (
    <TextArea
      {...props}
      value={draft}
      onValueChange={setDraft}
      onBlur={() => draft !== value && onCommit(draft)}
    />
  );
}
