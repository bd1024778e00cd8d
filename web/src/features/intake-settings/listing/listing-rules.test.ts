import { describe, expect, it } from "vitest";
import { readableError } from "../error-block";
import { historyLink, rangeOf, reviewText, visibleOrders } from "../history";
import { nextMark, notReviewed } from "./deductions";
import { prepMinutesOf } from "./default-prep";

const deduction = (id: string, receivedAt: string) => ({
  id,
  amountMinor: -100,
  currency: "EUR",
  receivedAt,
});

describe("the listing page's rules", () => {
  it.each([
    ["0", undefined],
    ["1", 1],
    ["180", 180],
    ["181", undefined],
    ["12.5", undefined],
    ["", undefined],
  ])("takes %s as a default prep time", (typed, minutes) => {
    expect(prepMinutesOf(typed)).toBe(minutes);
  });

  it("counts the deductions after the reviewed mark, and moves the mark to the newest", () => {
    const list = [deduction("a", "2026-01-12T10:00:00Z"), deduction("b", "2026-01-12T11:00:00Z")];
    expect(notReviewed(list, "2026-01-12T10:30:00Z").map(({ id }) => id)).toEqual(["b"]);
    expect(notReviewed(list, undefined)).toHaveLength(2);
    expect(nextMark(list, "2026-01-12T10:30:00Z")).toBe("2026-01-12T11:00:00Z");
    expect(nextMark(list, "2026-02-01T00:00:00Z")).toBe("2026-02-01T00:00:00Z");
  });

  it("lays out a long failure's JSON and leaves one that does not parse as it is", () => {
    const long = `the platform refused: ${JSON.stringify({ errors: ["x".repeat(1000)] })}`;
    expect(readableError(long)).toBe(
      `the platform refused: {\n  "errors": [\n    "${"x".repeat(1000)}"\n  ]\n}`,
    );
    // Inside a frame that quotes it, the frame's close stays after it.
    expect(readableError(`said: “${JSON.stringify({ detail: "x" })}”`)).toBe('said: “{\n  "detail": "x"\n}”');
    expect(readableError("bad {json")).toBe("bad {json");
  });

  it("keeps the orders of the chosen days, newest first, and links them to what became of them here", () => {
    const order = (id: string, placedAt: string, code?: string) =>
      ({
        id,
        placedAt,
        platform: "wolt",
        state: "completed",
        customer: { name: "Mia" },
        displayCode: code,
      }) as never;
    const orders = [
      order("o1", "2026-03-01T10:00:00"),
      order("o2", "2026-03-07T23:59:00"),
      order("o3", "2026-03-08T00:00:00"),
    ];
    const range = rangeOf("week", "2026-03-07");
    expect(range).toEqual({ from: "2026-03-01", to: "2026-03-07" });
    expect(visibleOrders(orders, { search: "", range }).map(({ id }) => id)).toEqual(["o2", "o1"]);
    expect(visibleOrders(orders, { search: "mia" })).toHaveLength(3);
    // With the day turning at 04:00, the hours after midnight belong to the business day before.
    const early = [...orders, order("o0", "2026-03-01T03:00:00")];
    expect(visibleOrders(early, { search: "", range, rolloverHour: 4 }).map(({ id }) => id)).toEqual([
      "o3",
      "o2",
      "o1",
    ]);
    expect(rangeOf("this_month", "2026-03-07")).toEqual({ from: "2026-03-01", to: "2026-03-07" });
    expect(rangeOf("all", "2026-03-07")).toBeUndefined();

    const row = (fields: object) => fields as never;
    expect(
      historyLink(order("o1", "", "W7"), row({ localOrderId: "L1", displayCode: "W7", status: "accepted" })),
    ).toEqual({
      kind: "numbered",
      number: "W7",
      localOrderId: "L1",
    });
    expect(historyLink(order("o1", ""), row({ localOrderId: "L1", displayCode: null }))).toMatchObject({
      kind: "opened",
    });
    expect(historyLink(order("o1", ""), row({ localOrderId: null, status: "accepted" }))).toEqual({
      kind: "missing",
    });
    expect(historyLink(order("o1", ""), undefined)).toEqual({ kind: "not_here" });
  });

  it.each([
    [{ rating: 2, maxRating: 5 }, "★ 2/5 LOW"],
    [{ rating: 3, maxRating: 5, comment: "Cold" }, "★ 3/5 💬"],
    [{ comment: "Late" }, "★ 💬"],
    [{}, undefined],
  ])("marks the review %j", (review, text) => {
    expect(reviewText(review)).toBe(text);
  });
});
