import type { ComponentProps } from "react";
import { cn } from "../cn";
import { Field, type FieldProps } from "../controls/field";
import { Switch } from "../controls/toggles";
import { Section, type SectionProps } from "./card";
import { List } from "./list";

/** A heading over a card of `FormRow`s, `SwitchRow`s and `FormGrid`s. */
export function FormSection({ children, ...heading }: SectionProps) {
  return (
    <Section {...heading}>
      <List>{children}</List>
    </Section>
  );
}

/** What a setting is on one side, its control on the other. */
export function FormRow(props: Omit<FieldProps, "layout">) {
  return <Field layout="row" {...props} />;
}

type SwitchRowProps = Pick<FieldProps, "label" | "hint"> & ComponentProps<typeof Switch>;

export function SwitchRow({ label, hint, ...toggle }: SwitchRowProps) {
  return (
    <FormRow label={label} hint={hint}>
      <Switch {...toggle} />
    </FormRow>
  );
}

/** An act explained beside its button, which keeps its own name. */
export function ActionRow({ label, hint, children }: Pick<FieldProps, "label" | "hint" | "children">) {
  return (
    <div className="flex items-center gap-x-4 gap-y-2 px-4 py-3 narrow:flex-col narrow:items-stretch">
      <div className="flex-1">
        <p className="font-semibold">{label}</p>
        <p className="text-caption text-fg-muted">{hint}</p>
      </div>
      {children}
    </div>
  );
}

/** `Field`s two abreast where there is room; `col-span-full` gives one the whole line. */
export function FormGrid({ className, ...props }: ComponentProps<"div">) {
  return <div className={cn("grid gap-4 sm:grid-cols-2", className)} {...props} />;
}
