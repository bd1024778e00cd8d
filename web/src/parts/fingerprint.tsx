import { shortFingerprint } from "@/domain/fingerprint";
import { cn } from "@/ui";

/** A certificate's fingerprint as people compare it between two screens, drawn alike on both. */
export function FingerprintText({ sha256, className }: { sha256: string; className?: string }) {
  return (
    <span dir="ltr" className={cn("font-mono tracking-wide", className)}>
      {shortFingerprint(sha256)}
    </span>
  );
}
