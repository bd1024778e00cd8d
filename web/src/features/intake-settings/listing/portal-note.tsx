import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { GLOVO_PORTAL_URL } from "../hosted";

/** What this terminal cannot do on the listing's platform, and, for Glovo, where staff do it instead. */
export function PortalNote({ platform, children }: { platform: string; children: ReactNode }) {
  const t = useT("tessaron.intake_settings");
  return (
    <div className="flex flex-col gap-1 text-caption text-fg-muted">
      <p>{children}</p>
      {platform === "glovo" && (
        <p>
          {t("done_in_portal", { portal: t("glovo_portal") })} {GLOVO_PORTAL_URL}
        </p>
      )}
    </div>
  );
}
