import { execFileSync } from "node:child_process";
import { rmSync } from "node:fs";
import type { Page } from "@playwright/test";
import type { DemoVenue } from "./support/demo-venue.ts";
import { expect, test } from "./support/index.ts";
import { pdfText } from "./support/pdf.ts";
import { listeningPrinter, networkPrinter } from "./support/printers.ts";
import { LANGUAGES_WITH_TEXTS, wordsOf } from "./support/texts.ts";
import { button, cashierAtOpenTill } from "./support/till.ts";

// What the venue prints comes out in the venue's language, whatever the screen of the till shows.

/** A text of the receipts in `language`. */
const receiptText = (language: string, key: string) => wordsOf(language)(`receipt.${key}`);

async function sellAnEspresso(page: Page, venue: DemoVenue) {
  const till = await cashierAtOpenTill(page, venue);
  await till.openTakeAway();
  await till.tap("Espresso");
  await till.sendAndPay();
  await till.takeAndSettle();
}

for (const language of LANGUAGES_WITH_TEXTS) {
  test(`a receipt of a venue speaking "${language}" prints in its words`, async ({ page, venue }) => {
    const printer = await listeningPrinter();
    try {
      await venue.configure({
        locale: { uiLanguage: language },
        printers: [{ ...networkPrinter("a1b2c3d4", "Counter", printer.port, ["receipt"]), encoding: "utf8" }],
      });
      // The till's own screen stays English, as one waiter's may.
      await venue.store("user_preferences", { language: "en" });
      await sellAnEspresso(page, venue);
      await expect.poll(() => printer.jobs.length, { timeout: 10_000 }).toBe(1);
      const text = (printer.jobs[0] ?? Buffer.alloc(0)).toString("utf8");
      // Paper takes no narrow or no-break spaces: the receipt prints them as spaces.
      for (const key of ["title", "total", "method_cash", "thank_you"])
        expect(text, `${language}: receipt.${key}`).toContain(
          receiptText(language, key).replace(/[\u00a0\u202f]/g, " "),
        );
      if (language !== "en") expect(text).not.toContain(receiptText("en", "title"));
    } finally {
      printer.server.close();
    }
  });
}

test("a Czech receipt under the printer's cp852 comes back through iconv as its own text", async ({
  page,
  venue,
}) => {
  const printer = await listeningPrinter();
  try {
    await venue.configure({
      locale: { uiLanguage: "cs" },
      printers: [{ ...networkPrinter("a1b2c3d4", "Pult", printer.port, ["receipt"]), encoding: "cp852" }],
    });
    await venue.store("user_preferences", { language: "en" });
    await sellAnEspresso(page, venue);
    await expect.poll(() => printer.jobs.length, { timeout: 10_000 }).toBe(1);
    const job = printer.jobs[0] ?? Buffer.alloc(0);
    // The set is chosen on the printer first: ESC t 18 is code page 852.
    expect(job.includes(Buffer.from([0x1b, 0x74, 18]))).toBe(true);
    // The pictures of the logo are no text: only what follows the logo's raster is read back.
    const text = execFileSync("iconv", ["-c", "-f", "CP852", "-t", "UTF-8"], { input: job }).toString("utf8");
    for (const key of ["title", "total", "method_cash", "thank_you"]) {
      expect(text, `cs: receipt.${key}`).toContain(receiptText("cs", key));
    }
    expect(`${receiptText("cs", "total")}${receiptText("cs", "thank_you")}`).toMatch(/[^ -~]/);
  } finally {
    printer.server.close();
  }
});

for (const language of ["he", "ar"]) {
  test(`a bill saved as a PDF in "${language}" reads back in its own order`, async ({ page, venue }) => {
    await venue.configure({ locale: { uiLanguage: language }, receipt: { page: "a4" } });
    await venue.store("user_preferences", { language: "en" });
    const till = await cashierAtOpenTill(page, venue);
    await till.openTable("4", 2);
    await till.tap("Espresso");
    await button(till.order, "Bill").click();
    const written = page.waitForResponse("**/invoke/downloads_write");
    await button(till.dialog, "Save PDF").click();
    const path: string = (await (await written).json()).data;
    try {
      // Arabic comes back in its joined letter forms, which NFKC takes back to the letters.
      const text = pdfText(path).normalize("NFKC");
      for (const key of ["bill_title", "total", "col_item"])
        expect(text, `${language}: receipt.${key}`).toContain(receiptText(language, key).normalize("NFKC"));
      // The Latin and the numbers inside its lines keep their own order.
      expect(text).toMatch(/\d{4}-\d{2}-\d{2}/);
      expect(text).toContain("Tessaron POS");
    } finally {
      rmSync(path, { force: true });
    }
  });
}
