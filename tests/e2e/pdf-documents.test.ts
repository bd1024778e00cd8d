import { readFileSync, rmSync } from "node:fs";
import { expect, shots, test } from "./support/index.ts";
import { pdfInfo, pdfText } from "./support/pdf.ts";
import { button, cashierAtOpenTill } from "./support/till.ts";

test("a bill is saved as a slip-shaped PDF, and as an office page where the branding asks for one", async ({
  page,
  venue,
}) => {
  await venue.configure({
    receipt: { headerLines: ["კაფე ავრორა", "Кафе Аврора"], page: "a4", pageLayout: { accent: "navy" } },
  });
  const till = await cashierAtOpenTill(page, venue);
  await till.openTable("4", 2);
  await till.tap("Espresso", "Croissant");
  await button(till.order, "Bill").click();

  // The branding's paper is a page; the user may switch back to the slip. Without an office printer here the
  // page can be saved but not printed.
  const office = till.dialog.getByRole("radio", { name: "Page (A4)" });
  await expect(office).toBeChecked();
  await expect(till.dialog).toContainText(
    "No office printer is set up on this device — the A4 page can still be read here or saved as a PDF.",
  );
  await expect(button(till.dialog, "Print bill")).toBeDisabled();
  // The preview is the page itself.
  await expect(till.dialog.locator("iframe")).toBeVisible();
  await shots(page, "bill-with-pdf");
  let written = page.waitForResponse("**/invoke/downloads_write");
  await button(till.dialog, "Save PDF").click();
  const pagePath: string = (await (await written).json()).data;
  await expect(page.getByText(/Saved to Downloads: bill-\d+-\d{14}\.pdf/u)).toBeVisible();
  try {
    expect(pagePath).toMatch(/bill-\d+-\d{14}\.pdf$/u);
    expect(readFileSync(pagePath).subarray(0, 5).toString()).toBe("%PDF-");
    expect(pdfInfo(pagePath)).toMatch(/Page size:\s+595\.\d+ x 841\.\d+/u);
    const text = pdfText(pagePath);
    expect(text).toContain("კაფე ავრორა");
    expect(text).toContain("Кафе Аврора");
    expect(text).toMatch(/Espresso\s+1\s+1\.80\s+1\.80/u);
    expect(text).toContain("Page 1 / 1");
  } finally {
    rmSync(pagePath, { force: true });
  }

  await till.dialog.getByRole("radio", { name: "Terminal roll" }).click();
  await expect(till.dialog).toContainText("No receipt printer on this device — the bill can be read");
  written = page.waitForResponse("**/invoke/downloads_write");
  await button(till.dialog, "Save PDF").click();
  const rollPath: string = (await (await written).json()).data;
  try {
    // 80 mm is 226.8 points.
    expect(pdfInfo(rollPath)).toMatch(/Page size:\s+226\.\d+ x /u);
    const text = pdfText(rollPath);
    expect(text).toContain("Кафе Аврора");
    expect(text).toContain("BILL — NOT A RECEIPT");
  } finally {
    rmSync(rollPath, { force: true });
  }
});
