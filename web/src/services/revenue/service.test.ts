import { describe, expect, it } from "vitest";
import { directTransport, type Fault } from "../../../../tests/support/revenue-service/service";
import { invoice, SELLER, sellersStandIn, waybill } from "../../../../tests/support/revenue-service/venue";
import {
  createServiceUser,
  type FailureKind,
  revenueService,
  type ServiceOptions,
  testServiceUser,
} from "./service";

function standIn() {
  const state = sellersStandIn();
  const options: ServiceOptions = { transport: directTransport(state), now: () => state.now() };
  return { state, options, service: revenueService(SELLER, true, options) };
}

describe("the Revenue Service client", () => {
  it("saves and issues an invoice once under its transaction id, and reads what the buyer did", async () => {
    const { state, service } = standIn();
    const saved = await service.saveInvoice(invoice, "invoice:o1:0");
    const again = await service.saveInvoice(invoice, "invoice:o1:0");
    expect(saved).toEqual(again);
    if (!saved.ok) throw new Error(saved.message);
    const stored = state.invoices.get(Number(saved.value.ref));
    expect(stored?.record).toMatchObject({
      OPERATION_DATE: "29-12-2026",
      TIN_SELLER: "206322102",
      AMOUNT_FULL: 25,
      INVOICE_GOODS: [{ QUANTITY: 2, UNIT_PRICE: 12.5, AMOUNT: 25, BARCODE: "K1" }],
    });
    const issued = await service.activateInvoice(saved.value.ref, "invoice:o1:0");
    expect(await service.activateInvoice(saved.value.ref, "invoice:o1:0")).toEqual(issued);
    expect(state.done("/Invoice/SaveInvoice")).toBe(1);
    expect(state.done("/Invoice/ActivateInvoice")).toBe(1);
    expect(issued).toEqual({ ok: true, value: { number: stored?.number } });

    expect(await service.readInvoice(saved.value.ref)).toMatchObject({
      ok: true,
      value: { status: "issued" },
    });
    if (stored) stored.buyerAction = -1;
    expect(await service.readInvoice(saved.value.ref)).toMatchObject({
      ok: true,
      value: { status: "refused" },
    });
    expect(await service.cancelInvoice(saved.value.ref)).toEqual({ ok: true, value: null });
    expect(await service.readInvoice(saved.value.ref)).toMatchObject({ value: { status: "cancelled" } });
    expect(await service.readInvoice("999")).toMatchObject({ value: { status: "unknown" } });
  });

  it("saves, sends, reads and closes a waybill over SOAP, escaping what it writes", async () => {
    const { state, service } = standIn();
    const saved = await service.saveWaybill({ ...waybill, buyerName: `Tom & "Jerry" <Ltd>` }, "k");
    if (!saved.ok) throw new Error(saved.message);
    const stored = state.waybills.get(Number(saved.value.ref));
    expect(stored?.record).toMatchObject({
      TYPE: "3",
      SELER_UN_ID: "731",
      CHEK_BUYER_TIN: "1",
      BUYER_NAME: `Tom & "Jerry" <Ltd>`,
      CHEK_DRIVER_TIN: "0",
      BEGIN_DATE: "2026-12-29",
      GOODS_LIST: { GOODS: { W_NAME: "Khachapuri", QUANTITY: "2", PRICE: "12.5", AMOUNT: "25" } },
    });
    expect(stored?.record).not.toHaveProperty("DRIVER_TIN");
    const sent = await service.sendWaybill(saved.value.ref);
    expect(sent).toEqual({ ok: true, value: { number: stored?.number } });
    expect(await service.readWaybill(saved.value.ref)).toEqual({
      ok: true,
      value: { status: "issued", number: stored?.number, serviceStatus: 1 },
    });
    if (stored) stored.confirmed = true;
    expect(await service.readWaybill(saved.value.ref)).toMatchObject({ value: { status: "confirmed" } });
    expect(await service.closeWaybill(saved.value.ref)).toEqual({ ok: true, value: null });
    expect(await service.cancelWaybill(saved.value.ref)).toEqual({ ok: true, value: null });
    expect(await service.readWaybill(saved.value.ref)).toMatchObject({ value: { status: "cancelled" } });
    // Sent again, the service refuses in its own words.
    expect(await service.sendWaybill(saved.value.ref)).toEqual({
      ok: false,
      kind: "rejected",
      message: "the waybill has already been sent (-1001)",
    });
  });

  const faults: [string, string, Fault, FailureKind, string][] = [
    ["a busy service", "/Invoice/SaveInvoice", { code: -7 }, "retryable", "busy"],
    ["another service code", "/Invoice/SaveInvoice", { code: -2001 }, "rejected", "present state"],
    [
      "HTTP 400",
      "/Invoice/SaveInvoice",
      { status: 400, body: '{"message":"bad"}' },
      "rejected",
      "HTTP 400 from /Invoice/SaveInvoice: bad",
    ],
    ["HTTP 503", "/Invoice/SaveInvoice", { status: 503 }, "retryable", "HTTP 503 from /Invoice/SaveInvoice"],
    ["no answer", "/Invoice/SaveInvoice", "silence", "retryable", "could not be reached"],
    ["an answer that is not JSON", "/Invoice/SaveInvoice", "unreadable", "retryable", "was not JSON"],
    ["a SOAP fault", "save_waybill", { soapFault: "schema violation" }, "rejected", "schema violation"],
    ["a waybill code -7", "save_waybill", { code: -7 }, "retryable", "busy"],
    [
      "SOAP over HTTP 503",
      "save_waybill",
      { status: 503, body: "down" },
      "retryable",
      "HTTP 503 calling save_waybill: down",
    ],
    [
      "an unreadable SOAP answer",
      "save_waybill",
      "unreadable",
      "retryable",
      "Malformed SOAP response for save_waybill",
    ],
    ["a send answered 0", "send_waybill", { code: 0 }, "rejected", "the waybill could not be sent (0)"],
  ];
  it.each(faults)("classifies %s", async (_name, operation, fault, kind, message) => {
    const { state, service } = standIn();
    state.script(operation, fault);
    const answer =
      operation === "/Invoice/SaveInvoice"
        ? await service.saveInvoice(invoice, "k")
        : operation === "save_waybill"
          ? await service.saveWaybill(waybill, "k")
          : await service
              .saveWaybill(waybill, "k")
              .then((saved) => service.sendWaybill(saved.ok ? saved.value.ref : ""));
    expect(answer).toMatchObject({ ok: false, kind });
    expect(!answer.ok && answer.message).toContain(message);
  });

  it("takes no reference of another kind for a saved document", async () => {
    const { state, service } = standIn();
    for (const id of ['{"ID":7}', "[7]", "true", '" "', '"NaN"', '"undefined"', '"[object Object]"']) {
      state.script("/Invoice/SaveInvoice", {
        status: 200,
        body: `{"STATUS":{"ID":0},"DATA":{"INVOICE_ID":${id}}}`,
      });
      expect(await service.saveInvoice(invoice, "k"), id).toEqual({
        ok: false,
        kind: "retryable",
        message: "SaveInvoice returned no INVOICE_ID",
      });
    }
  });

  it("refuses a document not in lari, and every write without writes, before asking the service", async () => {
    const { state, options } = standIn();
    const reader = revenueService(SELLER, false, options);
    expect(await reader.saveInvoice(invoice, "k")).toMatchObject({ ok: false, kind: "rejected" });
    expect(await reader.sendWaybill("1")).toMatchObject({ ok: false, kind: "rejected" });
    const writer = revenueService(SELLER, true, options);
    expect(await writer.saveWaybill({ ...waybill, currency: "EUR" as "GEL" }, "k")).toMatchObject({
      ok: false,
      kind: "rejected",
      message: expect.stringContaining("EUR"),
    });
    expect(state.requests).toEqual([]);
    expect(await reader.lookupTin(" 404123456 ")).toEqual({
      ok: true,
      value: { tin: "404123456", name: "Vake Supplies LLC", address: "Tbilisi", isVatPayer: true },
    });
  });

  it("signs in once, renews an expiring token, and says when a second factor is wanted", async () => {
    const { state, service, options } = standIn();
    let clock = 1_000_000;
    state.now = () => clock;
    state.tokenSeconds = 60;
    await Promise.all([service.lookupTin("404123456"), service.lookupTin("404123456")]);
    expect(state.done("/Users/Authenticate")).toBe(1);
    clock += 31_000; // within 30 seconds of its end the token is not used again
    expect(await service.lookupTin("404123456")).toMatchObject({ ok: true });
    expect(state.done("/Users/Authenticate")).toBe(2);

    state.users[0] = { ...SELLER, secondFactor: true };
    const fresh = revenueService(SELLER, true, options);
    expect(await fresh.lookupTin("404123456")).toMatchObject({
      ok: false,
      message: expect.stringContaining("two-factor"),
    });
  });

  it("tests a service user and creates one with the main login", async () => {
    const { state, options } = standIn();
    expect(await testServiceUser(SELLER.su, SELLER.sp, options)).toEqual({
      ok: true,
      value: { unId: "731", tin: "206322102", invoicesError: null },
    });
    expect(await testServiceUser(SELLER.su, "wrong", options)).toMatchObject({
      ok: false,
      message: "the service user was not accepted",
    });
    state.users.push({ su: "main", sp: "mainpass", unId: "731", tin: "206322102", main: true });
    expect(
      await createServiceUser(
        { user: "main", password: "mainpass" },
        { su: "pos:206322102", sp: "x" },
        "Tessaron",
        options,
      ),
    ).toEqual({ ok: true, value: null });
    const created = state.users.at(-1);
    if (created) created.invoices = false;
    expect(await testServiceUser("pos:206322102", "x", options)).toMatchObject({
      ok: true,
      value: { tin: "206322102", invoicesError: expect.stringContaining("no access to invoices") },
    });
    // A user whose invoices want a second factor cannot issue one from here: the test must not say they can.
    if (created) Object.assign(created, { invoices: true, secondFactor: true });
    expect(await testServiceUser("pos:206322102", "x", options)).toMatchObject({
      ok: true,
      value: { invoicesError: "the Revenue Service requires two-factor authentication for this user" },
    });
  });
});
