import { expect, it } from "vitest";
import { composeEmailMessage } from "@/domain/email/message";
import { testMessageInput } from "./test-section";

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
    testMessageInput({ recipient: "me@cafe.example", language, sender, templates, date: "31.12.2026" }),
  );
  const [intro] = message.text.split("\n\n");
  expect(intro).not.toContain("—");
  expect(intro).toContain("31.12.2026");
  expect(intro).toMatch(/\b1\b/);
});
