import { createContext, type ReactNode, use, useId } from "react";
import { cn } from "../cn";

interface ControlAttributes {
  id?: string;
  "aria-labelledby"?: string;
  "aria-describedby"?: string;
  "aria-invalid"?: true;
}

const FieldContext = createContext<ControlAttributes>({});

/** The attributes that tie a control to the label, hint and error of the field around it. */
export function useFieldControl(props: { "aria-label"?: string }): ControlAttributes {
  const attributes = use(FieldContext);
  // A control with a name of its own is one of several in its field.
  return props["aria-label"] ? {} : attributes;
}

export interface FieldProps {
  label: ReactNode;
  hint?: ReactNode;
  error?: ReactNode;
  /** "stack" puts the control under the label; "row" puts it at the end of the label's line. */
  layout?: "stack" | "row";
  className?: string;
  children: ReactNode;
}

/** A label, a hint and an error around any control of the kit. */
export function Field({ label, hint, error, layout = "stack", className, children }: FieldProps) {
  const id = useId();
  const attributes: ControlAttributes = {
    id,
    "aria-labelledby": `${id}-label`,
    "aria-describedby": cn(hint && `${id}-hint`, error && `${id}-error`) || undefined,
    "aria-invalid": error ? true : undefined,
  };
  const isRow = layout === "row";

  const labelText = (
    <label id={`${id}-label`} htmlFor={id} className={cn("block font-semibold", !isRow && "text-caption")}>
      {label}
    </label>
  );
  const notes = (
    <>
      {hint && (
        <p id={`${id}-hint`} className="text-caption text-fg-muted">
          {hint}
        </p>
      )}
      {error && (
        <p id={`${id}-error`} role="alert" className="text-caption text-status-danger-fg">
          {error}
        </p>
      )}
    </>
  );
  const control = <FieldContext value={attributes}>{children}</FieldContext>;

  if (!isRow) {
    return (
      <div data-slot="field" className={cn("flex min-w-0 flex-col gap-1.5", className)}>
        {labelText}
        {control}
        {notes}
      </div>
    );
  }
  return (
    <div data-slot="field" className={cn("flex min-h-11 flex-wrap items-center gap-x-6 gap-y-2", className)}>
      <div className="min-w-0 flex-1 basis-44 space-y-0.5">
        {labelText}
        {notes}
      </div>
      <div className="flex max-w-full items-center gap-2">{control}</div>
    </div>
  );
}
