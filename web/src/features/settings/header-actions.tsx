import { Grid3x3, LayoutGrid, PanelLeft } from "lucide-react";
import { useNavigate } from "react-router";
import { updatePreferences, usePreferences } from "@/domain/preferences";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Button, Segmented } from "@/ui";
import type { OfferedPage } from "./pages";

export function LayoutChoice() {
  const t = useT("tessaron.settings_layout");
  const layout = usePreferences((preferences) => preferences.display.settingsNav);
  return (
    <Segmented
      iconsOnly
      aria-label={t("title")}
      value={layout}
      onChange={(settingsNav) => updatePreferences({ display: { settingsNav } })}
      options={[
        { value: "grid", label: t("grid"), icon: LayoutGrid },
        { value: "compact", label: t("compact"), icon: Grid3x3 },
        { value: "rail", label: t("rail"), icon: PanelLeft },
      ]}
    />
  );
}

/** Says that the board is not all there is. */
export function ModulesButton({ pages }: { pages: OfferedPage[] }) {
  const t = useT("tessaron.modules");
  const navigate = useNavigate();
  const modulesPage = pages.find((page) => page.id === "modules");
  if (!modulesPage) return null;

  const count = new Set(pages.filter((page) => page.offBoard).map((page) => page.module)).size;
  return (
    <Button
      variant="ghost"
      icon={modulesPage.icon}
      // A long language's sentence wraps inside the header rather than run off a phone's side.
      className="h-auto min-h-11 max-w-full whitespace-normal py-1.5 text-start"
      onClick={() => navigate(settingsPath(modulesPage.id))}
    >
      {count > 0 ? t("count", { count }) : t("open")}
    </Button>
  );
}
