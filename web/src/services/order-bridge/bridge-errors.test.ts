import { describe, expect, it } from "vitest";
import { BridgeAnswerError, BridgeTimeoutError, bridgeFailureText, errorFromAnswer } from "./bridge-errors";

describe("a failure of the bridge as shown", () => {
  it.each([
    // The bridge's own words, in a frame that says whose they are.
    [
      errorFromAnswer(503, '{"error":"venue v1 is being migrated"}'),
      "The ordering service said: “venue v1 is being migrated”",
    ],
    [
      errorFromAnswer(400, '{"error":"state is open or closed","code":"validation"}'),
      "The ordering service said: “state is open or closed”",
    ],
    // An answer without words of its own, or none, in the screen's words.
    [
      errorFromAnswer(502, "<html>bad gateway</html>"),
      "The ordering service answered with an error (HTTP 502).",
    ],
    [new BridgeTimeoutError(10_000), "The ordering service did not answer within 10 seconds."],
    [
      new BridgeAnswerError("the ordering service's answer to a listing is not JSON"),
      "The ordering service's answer could not be read.",
    ],
  ])("%s", (error, shown) => {
    expect(bridgeFailureText(error)).toBe(shown);
  });
});
