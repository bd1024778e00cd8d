// A control that stands for one field of what is being edited: `<Select … {...fieldOf(draft, patch, "device")} />`.

/** The fields of `Values` that are yes or no. */
export type SwitchName<Values> = {
  [Name in keyof Values]-?: Values[Name] extends boolean ? Name : never;
}[keyof Values];

/** What ties a choosing control to the field: its value, and the change that a choice makes. */
export function fieldOf<Values, Name extends keyof Values>(
  values: Values,
  change: (changes: Partial<Values>) => void,
  name: Name,
) {
  return {
    value: values[name],
    onChange: (value: Values[Name]) => {
      const changes: Partial<Values> = {};
      changes[name] = value;
      change(changes);
    },
  };
}

/** What ties a switch or a tick to a yes-or-no field: `<SwitchRow label={…} {...toggleOf(draft, patch, "enabled")} />`. */
export function toggleOf<Values>(
  values: Values,
  change: (changes: Partial<Values>) => void,
  name: SwitchName<Values>,
) {
  return {
    checked: values[name] as boolean,
    onChange: (on: boolean) => change({ [name]: on } as Partial<Values>),
  };
}
