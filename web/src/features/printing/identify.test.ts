import { describe, expect, it, vi } from "vitest";
import type { PrinterTarget } from "@/native/bindings.gen";
import { answeredNothing, identifyPrinter } from "./identify";
import { statusLabel } from "./printer-setup";

/** What the head answers, keyed by the query's bytes; a query it does not know is answered with nothing. */
const head = vi.hoisted(() => ({
  answers: new Map<string, number[]>(),
  refuse: undefined as string | undefined,
}));

vi.mock("@/native/bindings.gen", () => ({
  commands: {
    queryPrinter: ({ payload, timeoutMs }: { payload: number[]; timeoutMs: number }) =>
      Promise.resolve(
        head.refuse
          ? { status: "error", error: { kind: "internal", message: head.refuse } }
          : { status: "ok", data: timeoutMs === 1500 ? (head.answers.get(payload.join(",")) ?? []) : [] },
      ),
  },
}));

const target: PrinterTarget = { kind: "network", host: "127.0.0.1", port: 9100 };

describe("identifying a printer", () => {
  it("shows the status of a head that answers only the status queries, and no identity", async () => {
    head.answers = new Map([
      ["16,4,1", [0x12]],
      ["16,4,4", [0x60]],
    ]);
    const found = await identifyPrinter(target, () => 1);
    expect(found).toMatchObject({ identity: {}, at: 1 });
    expect(statusLabel(found.status)).toBe("paper_out");
    expect(answeredNothing(found)).toBe(false);
  });

  it("keeps what a head says of itself, and tells one that answers nothing", async () => {
    head.answers = new Map([
      ["29,73,66", [95, ...Buffer.from("Acme ")]],
      ["29,73,69", [...Buffer.from("KANJI")]],
    ]);
    const found = await identifyPrinter(target);
    expect(found.identity).toEqual({ manufacturer: "Acme", fontLanguage: "KANJI" });
    expect(found.advice).toContain("“KANJI”");
    expect(found.status).toBeUndefined();

    head.answers = new Map();
    expect(answeredNothing(await identifyPrinter(target))).toBe(true);
  });

  it("fails with the printer's own words when it cannot be reached", async () => {
    head.refuse = "could not connect to 127.0.0.1:9100";
    await expect(identifyPrinter(target)).rejects.toThrow("could not connect to 127.0.0.1:9100");
    head.refuse = undefined;
  });
});
