// The forms that the save bar and the unsaved-changes guard act on.

import { useId, useLayoutEffect } from "react";
import { create } from "zustand";

export interface SettingsForm {
  isDirty: boolean;
  /** Texts that block saving. */
  problems?: readonly string[];
  /** Throws when it fails; the message is shown. */
  submit(): Promise<unknown>;
  reset(): void;
  /** Its name in the guard, when that is not the page's. */
  label?: string;
  /** It draws its own Save: the guard watches it, and the save bar stays away. */
  ownButtons?: boolean;
}

export const useForms = create<ReadonlyMap<string, SettingsForm>>(() => new Map());

function changeForms(change: (forms: Map<string, SettingsForm>) => void) {
  const forms = new Map(useForms.getState());
  change(forms);
  useForms.setState(forms, true);
}

function registerForm(id: string, form: SettingsForm) {
  changeForms((forms) => forms.set(id, form));
}

export function anyUnsaved(): boolean {
  return [...useForms.getState().values()].some((form) => form.isDirty);
}

/** Puts a form under the save bar while the component is mounted. A page may have several. */
export function useSettingsForm(form: SettingsForm) {
  const id = useId();
  useLayoutEffect(() => registerForm(id, form));
  useLayoutEffect(() => () => changeForms((forms) => forms.delete(id)), [id]);
}
