import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { CATALOGUE_FILE, catalogueText, nativeSentences } from "./refusal-sentences";

describe("the refusals section of the English texts", () => {
  it("is the list that the native source gives (node tools/refusal-sentences.ts writes it)", () => {
    expect(readFileSync(CATALOGUE_FILE, "utf8")).toBe(catalogueText());
  });

  it("reads a sentence with its code and its varying parts named", () => {
    const sentences = nativeSentences();
    const find = (text: string) => sentences.find((sentence) => sentence.text === text);
    // Written over two lines of the source, with a part of its own.
    expect(find("order {{orderId}} not found")).toMatchObject({ code: "NOT_FOUND" });
    expect(find("{{id}} is sold out")).toMatchObject({ code: "STALE" });
    expect(find("could not export the backup: {{message}}")).toMatchObject({ code: "failed" });
    // The assistant's tools answer in fixed English, and are none of the list.
    expect(sentences.filter((sentence) => sentence.at.startsWith("src/assistant/"))).toEqual([]);
  });
});
