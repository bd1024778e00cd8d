import { describe, expect, it } from "vitest";
import { eachSeed, mutateJson, mutateText, pick, type Random } from "../../../../tests/support/mutations";
import { type HttpServiceKind, providerAdapters, type ServiceResponse } from "./providers";

/** What each service answers to a message it took, and to one it refused. */
const answers: Record<HttpServiceKind, unknown[]> = {
  resend: [
    { id: "49a3999c-0ce1-4ea6-ab68-afcd6dc2e794" },
    { name: "validation_error", message: "Invalid `to` field." },
  ],
  sendgrid: [
    {},
    { errors: [{ message: "The from address does not match a verified Sender Identity.", field: "from" }] },
  ],
  postmark: [
    {
      To: "guest@example.test",
      SubmittedAt: "2026-03-14T11:00:00Z",
      MessageID: "b7bc2f4a-e38e",
      ErrorCode: 0,
      Message: "OK",
    },
    { ErrorCode: 406, Message: "You tried to send to a recipient that has been marked as inactive." },
  ],
  mailgun: [
    { id: "<20260314110000.1.ABC@mg.cafe.test>", message: "Queued. Thank you." },
    { message: "Domain not found" },
  ],
};

function damagedAnswer(random: Random): { kind: HttpServiceKind; response: ServiceResponse } {
  const kind = pick(random, Object.keys(answers) as HttpServiceKind[]);
  const body = JSON.stringify(mutateJson(random, pick(random, answers[kind])));
  return {
    kind,
    response: {
      status: pick(random, [200, 202, 204, 400, 401, 403, 408, 422, 429, 500, 503, 0, 999]),
      contentType: pick(random, ["application/json", null, "text/plain"]),
      body: pick(random, [true, false]) ? mutateText(random, body) : body,
    },
  };
}

describe("a sending service's damaged answer", () => {
  it("is read as sent only when the service said so, and otherwise as a failure of one of two kinds", async () => {
    await eachSeed(damagedAnswer, ({ kind, response }) => {
      const outcome = providerAdapters[kind].classifyResponse(response);
      if (outcome.ok) {
        expect(response.status >= 200 && response.status <= 299).toBe(true);
        if (outcome.providerMessageId !== undefined) expect(outcome.providerMessageId.trim()).not.toBe("");
        return;
      }
      expect(["rejected", "retryable"]).toContain(outcome.kind);
      expect(outcome.message).toMatch(/^(HTTP|Postmark) /);
    });
  }, 120_000);
});
