import type { FormEvent, ReactNode } from "react";
import { useT } from "@/i18n";
import { Banner, Button } from "@/ui";

interface StepProps {
  /** Of the button that goes on. */
  label: string;
  ready?: boolean;
  busy: boolean;
  failure?: string;
  onSubmit(): void;
  onBack?(): void;
  children: ReactNode;
}

/** One form on the way to a master, in a page or a dialog alike. */
export function Step({ label, ready = true, busy, failure, onSubmit, onBack, children }: StepProps) {
  const t = useT();

  function submit(event: FormEvent) {
    event.preventDefault();
    if (ready && !busy) onSubmit();
  }

  return (
    <form className="flex flex-col gap-4" onSubmit={submit}>
      {children}
      {failure && <Banner tone="danger">{failure}</Banner>}
      <div className="flex justify-end gap-2 narrow:*:flex-1">
        {onBack && (
          <Button variant="outline" disabled={busy} onClick={onBack}>
            {t("common.back")}
          </Button>
        )}
        <Button type="submit" disabled={!ready} busy={busy}>
          {label}
        </Button>
      </div>
    </form>
  );
}
