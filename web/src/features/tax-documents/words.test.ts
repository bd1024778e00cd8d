import { describe, expect, it } from "vitest";
import type { B2bAct, B2bHistoryEntry, B2bStatus } from "@/native/bindings.gen";
import { collapseFailures, historyText, waybillTypeName } from "./words";

let id = 0;
// `act` is any word, to show what a history says of one that it has no words for.
const entry = (
  act: string,
  detail?: object,
  documentId = "d1",
  status: B2bStatus = "queued",
): B2bHistoryEntry => ({
  id: ++id,
  documentId,
  at: "2026-12-29T08:00:00.000Z",
  actor: null,
  act: act as B2bAct,
  status,
  detail: detail ? JSON.stringify(detail) : null,
});

describe("a document's history", () => {
  it("shows a run of like failures as one line, a final one apart, and another document's apart", () => {
    const shown = collapseFailures([
      entry("requested"),
      entry("failed", { attempt: 1, error: "busy", final: false }),
      entry("failed", { attempt: 2, error: "busy", final: false }),
      entry("failed", { attempt: 1, error: "busy", final: false }, "d2"),
      entry("failed", { attempt: 3, error: "busy", final: false }),
      entry("failed", { attempt: 4, error: "busy", final: false }),
      entry("failed", { attempt: 5, error: "down", final: false }),
      entry("failed", { attempt: 8, error: "down", final: true }, "d1", "error"),
    ]).map(historyText);
    // What the service said is said as its words.
    const busy = "The Revenue Service said: “busy”";
    const down = "The Revenue Service said: “down”";
    expect(shown).toEqual([
      "Requested",
      `Attempts 1–2 failed: ${busy}`,
      `Attempt 1 failed: ${busy}`,
      `Attempts 3–4 failed: ${busy}`,
      `Attempt 5 failed: ${down}`,
      `Stopped retrying: ${down}`,
    ]);
  });

  it("names what was issued, and how it was reconciled", () => {
    expect(
      [
        entry("issued", { number: "0123" }, "d1", "sent"),
        entry("issued", undefined, "d1", "activated"),
        entry("reconciled", undefined, "d1", "refused"),
        entry("requested", { corrects: "d0" }),
        entry("something new", undefined, "d1", "closed"),
      ].map((one) => historyText({ entry: one })),
    ).toEqual([
      "Sent at the Revenue Service as № 0123",
      "Issued at the Revenue Service",
      "Refused by the buyer",
      "Requested as a correction",
      "Closed",
    ]);
  });

  it("names a waybill type in the service's Georgian when the interface speaks it", () => {
    expect([waybillTypeName(3, "ka"), waybillTypeName(3, "en-US")]).toEqual([
      "მიწოდება ტრანსპორტირების გარეშე",
      "Supply without transport",
    ]);
  });
});
