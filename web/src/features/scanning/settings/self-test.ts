// What a scan of a sample lost or changed on its way, by a minimal edit alignment of what was sent and what arrived.

const LONGEST_COMPARED = 1024;

export type Difference =
  | { kind: "changed"; sent: string; arrived: string }
  | { kind: "dead_key"; sent: string; arrived: string }
  | { kind: "missing"; sent: string }
  | { kind: "extra"; arrived: string };

export interface Counted {
  difference: Difference;
  count: number;
}

type Step = { sent?: string; arrived?: string };

/** Costs of the alignment, doubled so that an accented form of the sent letter can cost half a change. */
const GAP = 2;

function substitution(sent: string, arrived: string): number {
  if (sent === arrived) return 0;
  // A dead key leaves the letter it was meant to accent, accented.
  return arrived.normalize("NFD")[0] === sent ? 1 : 2;
}

function align(sent: string[], arrived: string[]): Step[] {
  const columns = arrived.length + 1;
  const cost = new Int32Array((sent.length + 1) * columns);
  const at = (row: number, column: number) => cost[row * columns + column] ?? 0;
  const differ = (row: number, column: number) =>
    substitution(sent[row - 1] ?? "", arrived[column - 1] ?? "");
  for (let row = 0; row <= sent.length; row++)
    for (let column = 0; column < columns; column++) {
      cost[row * columns + column] =
        row === 0 || column === 0
          ? (row + column) * GAP
          : Math.min(
              at(row - 1, column - 1) + differ(row, column),
              at(row - 1, column) + GAP,
              at(row, column - 1) + GAP,
            );
    }
  const steps: Step[] = [];
  let row = sent.length;
  let column = arrived.length;
  while (row > 0 || column > 0) {
    const here = at(row, column);
    if (row > 0 && column > 0 && here === at(row - 1, column - 1) + differ(row, column)) {
      steps.push({ sent: sent[--row], arrived: arrived[--column] });
    } else if (row > 0 && (column === 0 || here === at(row - 1, column) + GAP))
      steps.push({ sent: sent[--row] });
    else steps.push({ arrived: arrived[--column] });
  }
  return steps.reverse();
}

const isNonAscii = (char: string) => /[^\x20-\x7e]/.test(char);

/** The differences, most frequent first; nothing when either text is too long to compare. */
export function compareScan(sentText: string, arrivedText: string): Counted[] | undefined {
  if (sentText.length > LONGEST_COMPARED || arrivedText.length > LONGEST_COMPARED) return undefined;
  const steps = align([...sentText], [...arrivedText]);
  const differences: Difference[] = [];
  for (let at = 0; at < steps.length; at++) {
    const { sent, arrived } = steps[at] as Step;
    if (sent !== undefined && arrived !== undefined) {
      if (sent === arrived) continue;
      // A dead key swallows the character before it and gives one that was never sent.
      const before = differences.at(-1);
      if (isNonAscii(arrived) && before?.kind === "missing") {
        differences[differences.length - 1] = { kind: "dead_key", sent: before.sent + sent, arrived };
      } else differences.push({ kind: "changed", sent, arrived });
    } else if (sent !== undefined) differences.push({ kind: "missing", sent });
    else if (arrived !== undefined) differences.push({ kind: "extra", arrived });
  }
  const counts = new Map<string, Counted>();
  for (const difference of differences) {
    const key = JSON.stringify(difference);
    const counted = counts.get(key) ?? { difference, count: 0 };
    counted.count++;
    counts.set(key, counted);
  }
  return [...counts.values()].sort((first, second) => second.count - first.count);
}
