/** The start of a certificate's fingerprint, as people compare it between two screens: "3FA9 07C2 …". */
export function shortFingerprint(sha256: string): string {
  return (
    sha256
      .slice(0, 16)
      .toUpperCase()
      .match(/.{1,4}/g) ?? []
  ).join(" ");
}
