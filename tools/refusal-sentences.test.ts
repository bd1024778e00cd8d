import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { CATALOGUE_FILE, catalogueText, NOT_OURS, readNativeSource, unlisted } from "./refusal-sentences";

describe("the refusals section of the English texts", () => {
  const { sentences, unread, phrases } = readNativeSource();
  const find = (text: string) => sentences.find((sentence) => sentence.text === text);

  it("is the list that the native source gives (node_modules/.bin/node tools/refusal-sentences.ts writes it)", () => {
    expect(readFileSync(CATALOGUE_FILE, "utf8")).toBe(catalogueText());
  });

  it.each<[string, string, string]>([
    // Written over two lines of the source, with a part of its own.
    ["order {{orderId}} not found", "NOT_FOUND", "src/"],
    ["{{id}} is sold out", "STALE", "src/"],
    ["could not export the backup: {{message}}", "failed", "src/"],
    // Through a helper that writes it, and one that passes it on.
    ["{{doing}} needs someone who may {{permission}}", "FORBIDDEN", "src/app/gates.cpp"],
    ["{{doing}} requires approval", "APPROVAL_REQUIRED", "src/engine/core/approvals.cpp"],
    ["no b2b document {{id}} in a state this act applies to", "NOT_FOUND", "src/engine/admin/b2b_outbox.cpp"],
    // Either side of a choice, a constant, and a field that the callers fill.
    [
      "Turn Inventory on first — Costing prices what Inventory counts",
      "INVARIANT",
      "src/engine/admin/settings.cpp",
    ],
    ["timed out — the camera did not answer", "failed", "src/net/rtsp_client.cpp"],
    [
      "a cancel failure needs a bounded explanation",
      "INVARIANT",
      "src/engine/external_order/external_lookup.h",
    ],
    // A part written twice is one part.
    [
      "a stocktake has counted this since the {{act}} — correct the count instead of reversing the {{act}}",
      "INVARIANT",
      "src/engine/stock/stock_guards.cpp",
    ],
    // A wire word goes by its enumeration, where the call names it.
    ["order {{orderId}} is {{orderStatus}}", "ILLEGAL_STATE", "src/engine/core/guards.cpp"],
    // A format of no words of its own takes the words its callers give it.
    ["could not start master: {{describe}}", "failed", "src/app/role_change.h"],
    ["the camera stopped mid-answer: {{message}}", "failed", "src/net/rtsp_client.cpp"],
  ])("reads %s", (text, code, at) => {
    expect(find(text)).toMatchObject({ code, at: expect.stringContaining(at) });
  });

  it.each<[string, string[]]>([
    ["doing", ["revoking a device", "lowering a tip"]],
    // A phrase with a part of its own.
    ["granting", ["hand every unnamed role", "give {{role}}"]],
    // A member of a struct, as the function that builds it is given it.
    ["what", ["opening float", "the venue's name"]],
  ])("lists the phrases that fill %s", (part, some) => {
    expect([...(phrases.get(part) ?? [])]).toEqual(expect.arrayContaining(some));
  });

  it("leaves out the assistant's tools, which answer in fixed English", () => {
    expect(sentences.filter((sentence) => sentence.at.startsWith("src/assistant/"))).toEqual([]);
  });

  it("reads every call of a maker, but for words that are none of ours", () => {
    expect(unlisted(unread)).toEqual([]);
    // Each of those is still written somewhere, so that the list says no more than it must.
    expect(
      Object.keys(NOT_OURS).filter((expression) => !unread.some((u) => u.expression === expression)),
    ).toEqual([]);
    // A sentence the reading cannot follow is named with its place.
    expect(unlisted([{ expression: "describe(error)", at: "src/x.cpp:3" }])).toEqual([
      "src/x.cpp:3: describe(error)",
    ]);
  });
});
