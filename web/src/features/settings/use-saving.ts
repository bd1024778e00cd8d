import { useState } from "react";
import { failureText } from "@/domain/failures";
import { useForms } from "@/domain/settings-page";
import { toast } from "@/ui";

/** Saves or discards every dirty form of the open page. */
export function useSaving(texts: { saved: string; failed: string }) {
  const forms = [...useForms().values()];
  const dirtyForms = forms.filter((form) => form.isDirty);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string>();

  /** Answers whether everything was saved. */
  async function save(): Promise<boolean> {
    setSaving(true);
    const results = await Promise.allSettled(dirtyForms.map(async (form) => form.submit()));
    const failure = results.find((result) => result.status === "rejected");
    const message = failure && failureText(failure.reason, texts.failed);
    setSaving(false);
    setError(message);
    if (message) toast.error(message);
    else toast.success(texts.saved);
    return !failure;
  }

  function discard() {
    for (const form of dirtyForms) form.reset();
    setError(undefined);
  }

  return { forms, dirtyForms, saving, error, save, discard };
}
