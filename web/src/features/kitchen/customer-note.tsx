import type { ReactNode } from "react";
import { useT } from "@/i18n";

/** What the customer asked of the kitchen, under their label, on a ticket or a platform's order. */
export function CustomerNote({ className, children }: { className?: string; children: ReactNode }) {
  const t = useT("tessaron.kds");
  return (
    <p className={className}>
      <span className="font-semibold">{t("customer_note_label")}: </span>
      {children}
    </p>
  );
}
