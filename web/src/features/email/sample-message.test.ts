import { expect, it } from "vitest";
import { composeEmailMessage } from "@/domain/email/message";
import { testMessageInput } from "./sample-message";

const sender = { fromName: "Café Lumière", fromAddress: "till@cafe.example", replyTo: "", bcc: "" };

it.each([
  ["en", {}],
  ["ka", {}],
  [
    "de",
    { receipt: { de: { subject: "Beleg {orderNumber}", intro: "Bestellung {orderNumber} vom {date}." } } },
  ],
])("fills the test message's order and date in %s, never with an empty dash", (language, templates) => {
  const { message } = composeEmailMessage(
    testMessageInput({
      recipient: "me@cafe.example",
      language,
      sender,
      templates,
      date: "31.12.2026",
      total: "0,00 €",
      pdf: new Uint8Array(),
    }),
  );
  const [intro] = message.text.split("\n\n");
  expect(intro).not.toContain("—");
  expect(intro).toContain("31.12.2026");
  expect(intro).toMatch(/\b1\b/);
});

// The wording's preview shows each kind of document of the same sample order.
it.each(["receipt", "bill", "check", "purchase_order"] as const)(
  "gives a %s of the sample order its number, day and total where the wording names them",
  (kind) => {
    const intro = "{orderNumber} · {date} · {total}";
    const { message } = composeEmailMessage(
      testMessageInput(
        {
          recipient: "",
          language: "en",
          sender,
          templates: { [kind]: { en: { intro } } },
          date: "31.12.2026",
          total: "0.00 €",
          pdf: new Uint8Array(),
        },
        kind,
      ),
    );
    expect(message.text.split("\n\n")).toEqual(["1 · 31.12.2026 · 0.00 €", "tessaron-test.pdf — 0.00 €"]);
  },
);
