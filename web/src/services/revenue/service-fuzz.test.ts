import { describe, expect, it } from "vitest";
import {
  below,
  eachSeed,
  mutateJson,
  mutateText,
  pick,
  type Random,
  seeded,
  within,
} from "../../../../tests/support/mutations";
import { directTransport } from "../../../../tests/support/revenue-service/service";
import { invoice, SELLER, sellersStandIn, waybill } from "../../../../tests/support/revenue-service/venue";
import { revenueService, type ServiceResult, type Transport } from "./service";

/** The stand-in's answers, damaged now and then on their way back: their text, their JSON or their status. */
function damaging(random: Random, odds: number): Transport {
  const honest = directTransport(sellersStandIn());
  return async (request) => {
    const answer = await honest(request);
    if (random() >= odds) return answer;
    let body = answer.body;
    if (below(random, 2) === 0) body = mutateText(random, body);
    else {
      try {
        body = JSON.stringify(mutateJson(random, JSON.parse(body)));
      } catch {
        body = mutateText(random, body);
      }
    }
    const status =
      below(random, 6) === 0 ? pick(random, [200, 204, 301, 400, 401, 429, 500, 503]) : answer.status;
    return { ok: status >= 200 && status <= 299, status, body };
  };
}

/** What a successful answer names, which must be something the service could have said. */
function namesIn(value: unknown): string[] {
  if (typeof value !== "object" || value === null) return [];
  return Object.entries(value).flatMap(([key, child]) =>
    (key === "ref" || key === "number") && child !== null ? [String(child)] : namesIn(child),
  );
}

describe("the Revenue Service client, when its answers come back damaged", () => {
  it("answers every operation with a value or a failure, never a throw or a nonsense reference", async () => {
    await eachSeed(
      (random) => ({ seed: below(random, 2 ** 31), odds: pick(random, [0.2, 0.5, 1]) }),
      async ({ seed, odds }) => {
        const random = seeded(seed);
        const service = revenueService(SELLER, true, {
          transport: damaging(random, odds),
          now: () => Date.parse("2026-12-29T10:00:00Z"),
        });
        const refOf = (result: ServiceResult<{ ref: string }>) => (result.ok ? result.value.ref : "1");
        const results: ServiceResult<unknown>[] = [];
        const invoiceSaved = await within(service.saveInvoice(invoice, "invoice:o1:0"));
        results.push(invoiceSaved);
        results.push(await within(service.activateInvoice(refOf(invoiceSaved), "invoice:o1:0")));
        results.push(await within(service.readInvoice(refOf(invoiceSaved))));
        const waybillSaved = await within(service.saveWaybill(waybill, "k"));
        results.push(waybillSaved);
        results.push(await within(service.sendWaybill(refOf(waybillSaved))));
        results.push(await within(service.readWaybill(refOf(waybillSaved))));
        results.push(await within(service.closeWaybill(refOf(waybillSaved))));
        results.push(await within(service.lookupTin("404123456")));
        for (const result of results) {
          if (!result.ok) {
            expect(typeof result.message).toBe("string");
            expect(["rejected", "retryable"]).toContain(result.kind);
            continue;
          }
          for (const name of namesIn(result.value)) {
            expect(name.trim(), JSON.stringify(result.value)).not.toBe("");
            expect(name, JSON.stringify(result.value)).not.toMatch(/^(NaN|undefined|null)$|\[object/);
          }
        }
      },
    );
  }, 120_000);
});
