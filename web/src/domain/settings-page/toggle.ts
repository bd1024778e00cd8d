// A switch or a tick that stands for one yes-or-no field of what a page edits.

/** The fields of `Values` that are yes or no. */
export type SwitchName<Values> = {
  [Name in keyof Values]-?: Values[Name] extends boolean ? Name : never;
}[keyof Values];

/** What ties a switch or a tick to that field: `<SwitchRow label={…} {...toggleOf(draft, patch, "enabled")} />`. */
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
