import { type ComponentProps, useState } from "react";
import { Input, TextArea } from "./input";

type Shared = {
  value: string;
  /**
   * Given a changed text when the field is left. While a promise it returns runs, the text stays as typed; then,
   * or at once, the field shows `value` again, unless the write was refused (it failed, or answered false), which
   * keeps what was typed so that leaving again tries once more.
   */
  onCommit(text: string): unknown;
};
type Taken = "value" | "onBlur" | "onValueChange";

/** What is typed, held until the field is left and then handed on; `value` shows whenever nothing is held. */
function useCommitted({ value, onCommit }: Shared) {
  const [edit, setEdit] = useState<string>();
  const settle = (text: string) => (taken: unknown) => {
    if (taken !== false) setEdit((held) => (held === text ? undefined : held));
  };
  function leave() {
    if (edit === undefined || edit === value) return setEdit(undefined);
    const written = onCommit(edit);
    if (written instanceof Promise) written.then(settle(edit), () => undefined);
    else settle(edit)(written);
  }
  return { value: edit ?? value, onValueChange: setEdit, onBlur: leave };
}

/** A text field that is written when it is left, or on Enter. */
export function CommittedText({
  value,
  onCommit,
  ...props
}: Shared & Omit<ComponentProps<typeof Input>, Taken | "onKeyDown">) {
  return (
    <Input
      {...props}
      {...useCommitted({ value, onCommit })}
      onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
    />
  );
}

/** A text of several lines that is written when it is left. */
export function CommittedArea({
  value,
  onCommit,
  ...props
}: Shared & Omit<ComponentProps<typeof TextArea>, Taken>) {
  return <TextArea {...props} {...useCommitted({ value, onCommit })} />;
}
