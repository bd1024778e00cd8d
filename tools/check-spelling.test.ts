import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { faultsOf, prose } from "./check-spelling";

describe("the spelling of a language's texts", () => {
  const folder = mkdtempSync(join(tmpdir(), "spelling-"));
  const where = { locales: join(folder, "locales"), glossaries: join(folder, "glossaries") };
  mkdirSync(join(where.locales, "de"), { recursive: true });
  mkdirSync(where.glossaries);
  writeFileSync(
    join(where.locales, "de", "till.json"),
    JSON.stringify({
      till: {
        pay: "Bezahlen",
        // A misspelling, found in a nested key beside a placeholder whose name is no word of the language.
        change: { due: "Rückgeld für {{customerName}}: {{amount}} Wechslgeld" },
        sku: "SKU",
        brand: "Im Tessaronmodus <1>weiter</1>",
      },
    }),
  );
  writeFileSync(
    join(where.glossaries, "de.json"),
    JSON.stringify({ terms: {}, same: ["SKU"], words: ["Tessaronmodus"] }),
  );
  // Norwegian's dictionary is kept in ISO 8859-1, which holds no Georgian letter.
  mkdirSync(join(where.locales, "no"));
  writeFileSync(
    join(where.locales, "no", "customers.json"),
    JSON.stringify({ id: "🛍️ Personnummer (პირადი ნომერი): 11 sifre", note: "Hentet av kunnden" }),
  );
  // A language with a folder of texts but neither a dictionary nor a place among the unchecked ones.
  mkdirSync(join(where.locales, "tlh"));
  writeFileSync(join(where.locales, "tlh", "till.json"), JSON.stringify({ pay: "nuq" }));
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  it("names the language, the file, the key and the word, and spares the glossary's words and its same texts", () => {
    expect(faultsOf("de", where)).toEqual([
      "de: till.json: till.change.due: “Wechslgeld” is not in the dictionary",
    ]);
  });

  it.each([
    [
      "no",
      [
        "no: customers.json: id: “ნომერი” is not in the dictionary",
        "no: customers.json: id: “პირადი” is not in the dictionary",
        "no: customers.json: note: “kunnden” is not in the dictionary",
      ],
    ],
    ["tlh", [expect.stringMatching(/^tlh: no dictionary checks its texts/)]],
  ])("finds in %s what its dictionary cannot pass", (language, faults) => {
    expect(faultsOf(language, where)).toEqual(faults);
  });

  it("reads placeholders, nested look-ups and markup as no words", () => {
    expect(
      prose("{{count}} $t(common.items) <1>frei</1> https://x.example/a").split(/\s+/).filter(Boolean),
    ).toEqual(["frei"]);
  });
});
