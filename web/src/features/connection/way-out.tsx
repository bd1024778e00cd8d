import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { ActionRow } from "@/ui";

/** A row of a list that explains a weighty act beside its button. `name` and `name_hint` are its texts. */
export function WayOut({ name, children }: { name: string; children: ReactNode }) {
  const t = useT("tessaron.connection");
  return (
    <ActionRow label={t(name)} hint={t(`${name}_hint`)}>
      {children}
    </ActionRow>
  );
}
