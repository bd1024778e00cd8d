// Three ways for a settings page to edit something.

import { useMemo, useState } from "react";
import { showFailure } from "../failures";
import {
  change,
  getSetting,
  type Setting,
  type SettingChange,
  saveSettings,
  useSetting,
  useSettingsStore,
} from "../settings";
import { useSettingsForm } from "./forms";

interface DraftOptions<T> {
  problems?(draft: T): readonly string[];
  label?: string;
}

export interface Draft<T> {
  draft: T;
  isDirty: boolean;
  setDraft(next: T | ((current: T) => T)): void;
  patch(changes: Partial<T>): void;
}

/** Whether two values would be stored alike: the order of keys and undefined members don't count. */
export function isSameData(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || !a || !b) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  return Object.keys({ ...a, ...b }).every((key) => isSameData(Reflect.get(a, key), Reflect.get(b, key)));
}

/**
 * An editable copy of anything stored, under the save bar. Until it is edited it follows `stored`.
 * `save` throws when it fails, and answers once `stored` holds what was saved.
 */
export function useDraft<T>(
  stored: T,
  { save, problems, label }: DraftOptions<T> & { save(draft: T): Promise<unknown> },
): Draft<T> {
  const [edit, setEdit] = useState<{ value: T }>();
  const draft = edit ? edit.value : stored;
  const isDirty = !isSameData(draft, stored);

  useSettingsForm({
    isDirty,
    label,
    problems: problems?.(draft),
    reset: () => setEdit(undefined),
    async submit() {
      await save(draft);
      // What was typed while the save ran stays in the draft.
      setEdit((latest) => (latest === edit ? undefined : latest));
    },
  });

  const setDraft: Draft<T>["setDraft"] = (next) =>
    setEdit((latest) => ({ value: next instanceof Function ? next(latest ? latest.value : stored) : next }));
  return {
    draft,
    isDirty,
    setDraft,
    patch: (changes) => setDraft((current) => ({ ...current, ...changes })),
  };
}

/**
 * A draft of several venue settings, which are saved together in the order given.
 * Declare `settings` outside the component: `{ enabled: scaleEnabled, device: scaleDevice }`.
 */
export function useSettingsDraft<Values extends object>(
  settings: { [Name in keyof Values]: Setting<Values[Name]> },
  options: DraftOptions<NoInfer<Values>> = {},
): Draft<Values> {
  const names = Object.keys(settings) as (keyof Values)[];
  const texts = useSettingsStore();
  // biome-ignore lint/correctness/useExhaustiveDependencies: getSetting reads the texts
  const stored = useMemo(
    () => Object.fromEntries(names.map((name) => [name, getSetting(settings[name])])) as Values,
    [settings, texts],
  );
  return useDraft(stored, {
    ...options,
    save: (draft) => saveSettings(...names.map((name) => change(settings[name], draft[name]))),
  });
}

/**
 * A setting without a save bar: a change shows and is written at once, and a refusal takes it back. The setter
 * answers whether it was written.
 */
export function useInstantSetting<T>(setting: Setting<T>, failureText?: string) {
  const stored = useSetting(setting);
  const [pending, setPending] = useState<{ value: T }>();

  async function set(value: T, ...alongside: SettingChange[]): Promise<boolean> {
    const mine = { value };
    setPending(mine);
    const written = await saveSettings(change(setting, value), ...alongside).then(
      () => true,
      (error) => {
        showFailure(error, failureText);
        return false;
      },
    );
    setPending((latest) => (latest === mine ? undefined : latest));
    return written;
  }
  return [pending ? pending.value : stored, set] as const;
}
