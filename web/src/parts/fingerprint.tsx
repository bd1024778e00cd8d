import { shortFingerprint } from "@/domain/fingerprint";
import { cn, Detail } from "@/ui";

/** A certificate's fingerprint as people compare it between two screens, drawn alike on both. */
export function FingerprintText({ sha256, className }: { sha256: string; className?: string }) {
  return (
    <span dir="ltr" className={cn("font-mono tracking-wide", className)}>
      {shortFingerprint(sha256)}
    </span>
  );
}

/** The fingerprint as a line of a list of details, when there is one. */
export function FingerprintDetail({ label, sha256 }: { label: string; sha256: string | null | undefined }) {
  if (!sha256) return null;
  return (
    <Detail label={label}>
      <FingerprintText sha256={sha256} />
    </Detail>
  );
}
