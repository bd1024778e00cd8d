import { describe, expect, it } from "vitest";
import { readBounded } from "./bytes";

function streamOf(pieces: number[][]) {
  let cancelled = false;
  const stream = new ReadableStream<Uint8Array>({
    pull(controller) {
      const next = pieces.shift();
      if (next) controller.enqueue(new Uint8Array(next));
      else controller.close();
    },
    cancel() {
      cancelled = true;
    },
  });
  return { reader: stream.getReader(), cancelled: () => cancelled };
}

describe("a bounded read", () => {
  it("puts the pieces together in order, up to the bound itself", async () => {
    const { reader } = streamOf([[1, 2], [3], [], [4, 5]]);
    expect(await readBounded(reader, 5)).toEqual(new Uint8Array([1, 2, 3, 4, 5]));
  });

  it("cancels the stream once it passes the bound, and gives nothing of it", async () => {
    const { reader, cancelled } = streamOf([
      [1, 2],
      [3, 4],
      [5, 6],
    ]);
    let reads = 0;
    expect(await readBounded(reader, 3, () => reads++)).toBeUndefined();
    expect(cancelled()).toBe(true);
    expect(reads).toBe(2);
  });
});
