import { shortFingerprint } from "@/domain/fingerprint";
import { cn, Detail } from "@/ui";

/** A certificate's fingerprint as people compare it between two screens, drawn alike on both. */
export function FingerprintText({ sha256, className }: { sha256: string; className?: string }) {
  const groups = shortFingerprint(sha256).split(" ");
  // Where the line is too short for all four groups it breaks in the middle, two and two, never three and one.
  const halves = [groups.slice(0, 2), groups.slice(2)].filter((half) => half.length > 0);
  return (
    <span dir="ltr" className={cn("font-mono tracking-wide", className)}>
      {halves.map((half, index) => (
        <span key={half.join("")}>
          {index > 0 && " "}
          <span className="whitespace-nowrap">{half.join(" ")}</span>
        </span>
      ))}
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
