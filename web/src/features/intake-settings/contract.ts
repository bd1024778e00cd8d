// Which contract of the order bridge this terminal is built for, and how the bridge's compares.

export const TERMINAL_CONTRACT = "0.79.0";

export type ContractFit = "unknown" | "match" | "bridge_newer" | "terminal_newer";

/** The major and minor numbers; none when the text does not start with two of them. */
function majorMinor(version: string | undefined): [number, number] | undefined {
  const match = /^\s*v?(\d+)\.(\d+)/.exec(version ?? "");
  return match ? [Number(match[1]), Number(match[2])] : undefined;
}

/** Patch numbers do not count. */
export function compareContract(terminal: string | undefined, bridge: string | undefined): ContractFit {
  const ours = majorMinor(terminal);
  const theirs = majorMinor(bridge);
  if (!ours || !theirs) return "unknown";
  const order = theirs[0] - ours[0] || theirs[1] - ours[1];
  return order === 0 ? "match" : order > 0 ? "bridge_newer" : "terminal_newer";
}
