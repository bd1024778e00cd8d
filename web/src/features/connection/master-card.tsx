import { Fingerprint } from "lucide-react";
import { useT } from "@/i18n";
import { FingerprintText } from "@/parts/fingerprint";
import { Banner } from "@/ui";
import { bareAddress, type FoundMaster } from "./master-address";

/** Who answered, for a person to compare with the master's own screen before trusting it. */
export function MasterCard({ master }: { master: FoundMaster }) {
  const t = useT("tessaron.connection");
  const address = bareAddress(master.url);
  if (!master.certSha256) return <Banner tone="warn">{t("no_fingerprint", { address })}</Banner>;
  return (
    <Banner tone="neutral" icon={Fingerprint} title={<FingerprintText sha256={master.certSha256} />}>
      {t("compare_fingerprint", { address })}
    </Banner>
  );
}
