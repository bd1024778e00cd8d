import type { ReactNode } from "react";
import { useT } from "@/i18n";

/** A row of a list that explains a weighty act beside its button. `name` and `name_hint` are its texts. */
export function WayOut({ name, children }: { name: string; children: ReactNode }) {
  const t = useT("tessaron.connection");
  return (
    <div className="flex items-center gap-x-4 gap-y-2 px-4 py-3 narrow:flex-col narrow:items-stretch">
      <div className="flex-1">
        <p className="font-semibold">{t(name)}</p>
        <p className="text-caption text-fg-muted">{t(`${name}_hint`)}</p>
      </div>
      {children}
    </div>
  );
}
