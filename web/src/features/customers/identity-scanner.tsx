import { ScanLine } from "lucide-react";
import { useIdentityScan } from "@/domain/identity/use-identity-scan";
import { useT } from "@/i18n";

/** Lets a scanned document answer the till's age check. */
export function IdentityScanner({ onScanned }: { onScanned(birthDate: string | undefined): void }) {
  const t = useT("tessaron.customers");
  const listening = useIdentityScan((document) => onScanned(document.birthDate));
  if (!listening) return null;
  return (
    <p data-accepts-scans className="flex items-center gap-2 text-caption text-fg-muted">
      <ScanLine />
      {t("scan_hint")}
    </p>
  );
}
