import { useMasterInfo } from "@/domain/master";
import { useT } from "@/i18n";
import { cn, product, TONE_SURFACE } from "@/ui";

export function OutdatedMasterNotice() {
  const t = useT("tessaron.lan");
  const master = useMasterInfo();
  if (!master?.olderThanThis) return null;
  return (
    <p role="status" className={cn("border-b px-4 py-1.5 text-center text-caption", TONE_SURFACE.warn)}>
      {t(master.version ? "master_outdated" : "master_outdated_unknown", {
        product: product.name,
        version: master.version,
      })}
    </p>
  );
}
