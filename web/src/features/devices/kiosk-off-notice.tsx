import { useModule } from "@/domain/modules";
import { useT } from "@/i18n";
import { PageLink } from "@/parts/page-link";
import { Banner } from "@/ui";

/** What a paired kiosk shows its guests while the kiosk is switched off, and where it is switched on. */
export function KioskOffNotice() {
  const t = useT("tessaron.kiosk_settings");
  if (useModule("kiosk")) return null;
  return (
    <Banner tone="warn" action={<PageLink page="modules">{t("to_modules")}</PageLink>}>
      {t("module_off")}
    </Banner>
  );
}
