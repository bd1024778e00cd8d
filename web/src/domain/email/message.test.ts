import { describe, expect, it } from "vitest";
import { fromBase64 } from "@/native/base64";
import {
  type CompositionInput,
  composeEmailMessage,
  decodedSize,
  formatMailbox,
  isPlausibleEmailAddress,
  parseStoredMessage,
  storedFormOf,
} from "./message";
import { renderEmailWording } from "./wording";

const pdf = new TextEncoder().encode("%PDF-1.4\n%%EOF\n");

const input = (over: Partial<CompositionInput> = {}): CompositionInput => ({
  kind: "receipt",
  recipient: "  guest@example.com ",
  language: "en",
  venueName: "Café Lumière",
  sender: { fromName: " ", fromAddress: " till@cafe.example ", replyTo: "", bcc: "  books@cafe.example " },
  templates: {},
  page: {
    title: "Receipt — copy",
    totalRows: [
      { label: "Subtotal", value: "9.00" },
      { label: "Total", value: "12.50" },
    ],
  },
  pdf,
  filename: "receipt-42.pdf",
  orderNumber: "#42",
  date: "02.08.2026",
  ...over,
});

describe("composing a message", () => {
  it("fills the shipped wording, names the document by its title and carries the PDF once", () => {
    const { message, attachmentBase64 } = composeEmailMessage(input());
    expect(message.from).toEqual({ name: "Café Lumière", address: "till@cafe.example" });
    expect(message.to).toEqual({ address: "guest@example.com" });
    expect(message.replyTo).toBeUndefined();
    expect(message.bcc).toEqual({ address: "books@cafe.example" });
    expect(message.subject).toBe("Your receipt from Café Lumière");
    expect(message.text).toBe(
      "Thank you for visiting Café Lumière. Your receipt for order #42 on 02.08.2026 is attached.\n\nReceipt — 12.50",
    );
    expect(message.html).toBe(
      "<p>Thank you for visiting Café Lumière. Your receipt for order #42 on 02.08.2026 is attached.</p>\n<p>Receipt — 12.50</p>",
    );
    expect(message.attachments).toHaveLength(1);
    expect(fromBase64(attachmentBase64)).toEqual(pdf);
    const stored = storedFormOf(message);
    expect(stored.attachment).toEqual({
      filename: "receipt-42.pdf",
      mime: "application/pdf",
      size: pdf.length,
    });
    expect("replyTo" in stored).toBe(false);
    expect(parseStoredMessage({ message: JSON.stringify(stored) })).toEqual(stored);
  });

  it("falls back to the file name and a dash when the page has no title or totals", () => {
    const { message } = composeEmailMessage(
      input({
        page: { title: " — x", totalRows: [] },
        templates: { receipt: { en: { intro: "{documentName}" } } },
      }),
    );
    expect(message.text).toBe("receipt-42.pdf\n\nreceipt-42.pdf — —");
  });

  it("takes the venue's wording over the shipped one, blank subjects aside, and an empty footer as meant", () => {
    const fields = { venue: "A & B", orderNumber: "7", total: "1.00", documentName: "Bill" };
    const rendered = renderEmailWording("bill", "tr", fields, {
      subject: "  ",
      footer: "Ciao {venue} {unknown}",
    });
    expect(rendered.subject).toBe("Your bill from A & B");
    expect(rendered.text.split("\n\n")).toEqual([
      "Here is the bill for order 7 at A & B. It is not a receipt — payment has not been taken yet.",
      "Bill — 1.00",
      "Ciao A & B {unknown}",
    ]);
    expect(rendered.html).toContain("<p>Ciao A &amp; B {unknown}</p>");
    expect(renderEmailWording("receipt", "ka", { venue: "V" }).subject).toBe("თქვენი ქვითარი — V");
    expect(renderEmailWording("gift_card", "en", { documentName: "Card" }).subject).toBe("Card");
  });
});

it.each([
  ["a@b.co", true],
  ["  a@b.co  ", true],
  ["a b@c.co", false],
  ["@b.co", false],
  ["a@", false],
  ["a@localhost", false],
  ["x@y@b.co", true],
  ["", false],
])("%j is a plausible address: %s", (address, plausible) => {
  expect(isPlausibleEmailAddress(address)).toBe(plausible);
});

it.each([
  [{ name: "", address: "a@b.co" }, "a@b.co"],
  [{ name: "Lumière", address: "a@b.co" }, "Lumière <a@b.co>"],
  [{ name: "Smith, Jones & Co", address: "a@b.co" }, '"Smith, Jones & Co" <a@b.co>'],
  [{ name: 'The "Best" Bar', address: "a@b.co" }, '"The \\"Best\\" Bar" <a@b.co>'],
])("the mailbox of %j reads %s", (mailbox, text) => {
  expect(formatMailbox(mailbox)).toBe(text);
});

it("counts the bytes that base64 decodes to, and reads only stored messages with a subject", () => {
  expect([decodedSize("YQ=="), decodedSize("YWI="), decodedSize("YWJj"), decodedSize("")]).toEqual([
    1, 2, 3, 0,
  ]);
  for (const message of ["not json", "[]", '{"subject":3}', "null"])
    expect(parseStoredMessage({ message })).toBeUndefined();
});
