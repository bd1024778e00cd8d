import { beforeEach, describe, expect, it, vi } from "vitest";
import { buildDocumentLines, draftText, type InvoiceDraft, type WaybillDraft } from "@/domain/b2b/drafts";
import { venueToday } from "@/domain/b2b/settings";
import { useSettingsStore } from "@/domain/settings";
import type { B2bDocumentRow } from "@/native/bindings.gen";
import { directTransport, RevenueServiceStandIn } from "../../../../tests/support/revenue-service/service";
import { drainB2bOutbox } from "./drain";
import { makeB2bService, revenueService, type ServiceOptions } from "./service";

const SELLER = { su: "bar:206322102", sp: "pw", unId: "731", tin: "206322102" };

const native = vi.hoisted(() => ({
  rows: [] as B2bDocumentRow[],
  calls: [] as [string, unknown][],
  refuse: new Set<string>(),
  credential: "" as string,
}));

vi.mock("@/native/bindings.gen", async (actual) => {
  const answer = (name: string, argument: unknown, data: unknown = null) => {
    native.calls.push([name, argument]);
    return Promise.resolve(
      native.refuse.has(name)
        ? { status: "error", error: { kind: "internal", message: "internal error" } }
        : { status: "ok", data },
    );
  };
  return {
    ...(await actual<typeof import("@/native/bindings.gen")>()),
    commands: {
      logWrite: () => Promise.resolve({ status: "ok", data: null }),
      storeGet: (key: string) => answer("storeGet", key, key === "b2b_credential" ? native.credential : null),
      b2bNextBatch: (limit: number) =>
        answer(
          "b2bNextBatch",
          limit,
          native.rows.filter(({ status }) => status === "queued" || status === "drafted"),
        ),
      b2bReconcileCandidates: (argument: unknown) =>
        answer(
          "b2bReconcileCandidates",
          argument,
          native.rows.filter(({ status }) => status === "sent" || status === "activated"),
        ),
      b2bSetBuyer: (argument: unknown) => answer("b2bSetBuyer", argument),
      b2bMarkDrafted: (argument: unknown) => answer("b2bMarkDrafted", argument),
      b2bMarkIssued: (argument: unknown) => answer("b2bMarkIssued", argument),
      b2bMarkFailed: (argument: unknown) => answer("b2bMarkFailed", argument),
      b2bMarkReconciled: (argument: unknown) => answer("b2bMarkReconciled", argument),
    },
  };
});

const line = {
  name: "Lobiani",
  code: "L1",
  unitId: 1,
  quantityMilli: 1000,
  unitPrice: 900,
  amount: 900,
  vatType: 0 as const,
};
const invoice: InvoiceDraft = {
  kind: "invoice",
  currency: "GEL",
  currencyDigits: 2,
  buyerTin: "404123456",
  buyerName: "typed name",
  operationDate: "2026-12-29",
  transType: 8,
  lines: [line],
  grossTotal: 900,
};
const waybill: WaybillDraft = {
  kind: "waybill",
  currency: "GEL",
  currencyDigits: 2,
  waybillType: 3,
  startAddress: "A",
  endAddress: "B",
  transId: 3,
  beginDate: "2026-12-29",
  lines: [line],
  grossTotal: 900,
};

function row(draft: InvoiceDraft | WaybillDraft, changes: Partial<B2bDocumentRow> = {}): B2bDocumentRow {
  return {
    id: `d${native.rows.length + 1}`,
    idempotencyKey: `${draft.kind}:o${native.rows.length + 1}:0`,
    kind: draft.kind,
    orderId: "o1",
    customerId: null,
    buyerTin: draft.buyerTin ?? null,
    buyerName: draft.buyerName ?? null,
    buyerVerified: true,
    businessDate: "2026-12-29",
    draft: draftText(draft),
    grossTotal: draft.grossTotal,
    status: "queued",
    attempts: 1,
    nextAttemptAt: null,
    lastError: null,
    rsgeId: null,
    rsgeNumber: null,
    prevDocumentId: null,
    requestedBy: "s1",
    requestedAt: "2026-12-29T08:00:00.000Z",
    issuedAt: null,
    updatedAt: "2026-12-29T08:00:00.000Z",
    ...changes,
  };
}

let state: RevenueServiceStandIn;
let options: ServiceOptions;

beforeEach(() => {
  native.rows = [];
  native.calls = [];
  native.refuse.clear();
  native.credential = JSON.stringify(SELLER);
  useSettingsStore.setState(
    new Map([
      ["b2b.enabled", "true"],
      ["venue.country", "GE"],
      ["venue.currency", "GEL"],
    ]),
    true,
  );
  state = new RevenueServiceStandIn();
  state.users.push(SELLER);
  state.taxpayers.set("404123456", { tin: "404123456", name: "Vake Supplies LLC", address: "", vat: true });
  options = { transport: directTransport(state) };
});

const called = (name: string) =>
  native.calls.filter(([command]) => command === name).map(([, argument]) => argument);

describe("the drain", () => {
  it("looks an unverified buyer up, saves and issues in one pass, under the row's transaction id", async () => {
    native.rows.push(row(invoice, { buyerVerified: false }));
    expect(await drainB2bOutbox(options)).toBe(1);
    expect(called("b2bSetBuyer")).toEqual([{ id: "d1", tin: "404123456", name: "Vake Supplies LLC" }]);
    const [saved] = [...state.invoices.values()];
    expect(saved?.record).toMatchObject({ TIN_BUYER: "404123456" });
    expect(called("b2bMarkIssued")).toEqual([{ id: "d1", rsgeNumber: saved?.number }]);
    expect(state.ledger.filter(({ transactionId }) => transactionId === "invoice:o1:0")).toHaveLength(2);
  });

  it("does not issue a document that was withdrawn while it was being saved", async () => {
    native.rows.push(row(invoice));
    native.refuse.add("b2bMarkDrafted");
    await drainB2bOutbox(options);
    expect(state.done("/Invoice/SaveInvoice")).toBe(1);
    expect(state.done("/Invoice/ActivateInvoice")).toBe(0);
    expect(called("b2bMarkIssued")).toEqual([]);
  });

  it("reads a drafted waybill at the service before sending it, and marks one already sent with its number", async () => {
    const service = revenueService(SELLER, true, options);
    const saved = await service.saveWaybill(waybill, "k");
    if (!saved.ok) throw new Error(saved.message);
    // The send went through but its answer was lost.
    state.script("send_waybill", "dropped");
    expect(await service.sendWaybill(saved.value.ref)).toMatchObject({ ok: false, kind: "retryable" });
    native.rows.push(row(waybill, { status: "drafted", rsgeId: saved.value.ref }));
    native.rows.push(
      row(waybill, {
        status: "drafted",
        rsgeId: await service.saveWaybill(waybill, "k2").then((s) => (s.ok ? s.value.ref : "")),
      }),
    );

    expect(await drainB2bOutbox(options)).toBe(2);
    const [first, second] = [...state.waybills.values()];
    expect(called("b2bMarkIssued")).toEqual([
      { id: "d1", rsgeNumber: first?.number },
      { id: "d2", rsgeNumber: second?.number },
    ]);
    expect(state.done("send_waybill")).toBe(2);
    expect(called("b2bMarkFailed")).toEqual([]);
  });

  it("refuses a buyer the service does not know, and a draft that does not read, without saving", async () => {
    native.rows.push(row({ ...invoice, buyerTin: "111111111" }, { buyerVerified: false }));
    native.rows.push(row(invoice, { draft: "{not json" }));
    expect(await drainB2bOutbox(options)).toBe(2);
    expect(called("b2bMarkFailed")).toEqual([
      {
        id: "d1",
        error: "the Revenue Service does not know the number 111111111",
        classification: "rejected",
      },
      { id: "d2", error: "the stored draft could not be read", classification: "rejected" },
    ]);
    expect(state.invoices.size).toBe(0);
  });

  it("reconciles what the buyer and the service did", async () => {
    const service = revenueService(SELLER, true, options);
    const saved = await service.saveInvoice(invoice, "k");
    const ref = saved.ok ? saved.value.ref : "";
    await service.activateInvoice(ref, "k");
    const stored = state.invoices.get(Number(ref));
    if (stored) stored.buyerAction = -1;
    native.rows.push(row(invoice, { status: "activated", rsgeId: ref }));
    native.rows.push(row(invoice, { status: "activated", rsgeId: null }));
    expect(await drainB2bOutbox(options)).toBe(1);
    expect(called("b2bMarkReconciled")).toEqual([
      { id: "d1", status: "refused", rsgeNumber: stored?.number },
    ]);
  });

  it.each([
    ["the currency is not lari", "venue.currency", "EUR"],
    ["the credential is untested", "credential", JSON.stringify({ su: "bar", sp: "pw" })],
  ])("calls no command while %s", async (_name, key, value) => {
    native.rows.push(row(invoice));
    if (key === "credential") native.credential = value;
    else useSettingsStore.setState(new Map([...useSettingsStore.getState(), [key, value]]), true);
    expect(await drainB2bOutbox(options)).toBe(0);
    expect(native.calls.filter(([name]) => name !== "storeGet")).toEqual([]);
  });

  it("has no service to speak to where the venue's country has no module, whatever the credential", () => {
    expect(makeB2bService(SELLER, false)).toBeDefined();
    useSettingsStore.setState(new Map([...useSettingsStore.getState(), ["venue.country", "AM"]]), true);
    expect(makeB2bService(SELLER, false)).toBeUndefined();
  });
});

describe("document lines", () => {
  const item = (id: string, lineTotal: number, extra = {}) => ({
    id,
    name: id,
    code: id,
    qty: 1,
    lineTotal,
    status: "sent",
    ...extra,
  });
  const order = {
    discounts: [{ orderItemId: null, amount: 100 }],
    charges: [{ label: "Service", kind: "service", amount: 500 }],
    headlineVatBp: 1800,
    buyerExempt: false,
  };

  it("spreads an order discount over the lines to the tetri and adds the charges", () => {
    const built = buildDocumentLines({
      ...order,
      items: [item("a", 700), item("b", 300, { vatBp: 0 }), item("c", 200, { status: "voided" })],
      total: 1400,
    });
    expect(built.lines.map(({ code, amount, vatType }) => [code, amount, vatType])).toEqual([
      ["a", 630, 0],
      ["b", 270, 1],
      ["charge:service", 500, 0],
    ]);
    expect(built.lines[2]).toMatchObject({ unitId: 16, quantityMilli: 1000 });
    expect(() => buildDocumentLines({ ...order, items: [item("a", 700)], total: 1 })).toThrow(
      "the lines add up to 1100 but the order says 1",
    );
  });
});

describe("a waybill's begin date", () => {
  it("is the venue's own date, not the UTC one", () => {
    useSettingsStore.setState(new Map([["venue.timezone", "Asia/Tbilisi"]]), true);
    // Half past one in the morning in Tbilisi, still the day before in UTC.
    expect(venueToday(Date.parse("2026-12-29T21:30:00Z"))).toBe("2026-12-30");
    expect(venueToday(Date.parse("2026-12-29T19:30:00Z"))).toBe("2026-12-29");
  });
});
