import { describe, expect, it } from "vitest";
import { LANGUAGES } from "@/i18n/languages";
import { renderEmailWording } from "./wording";

interface ShippedTexts {
  tessaron: { email_wording: Record<string, { subject: string; intro: string }> };
}

const files = import.meta.glob<ShippedTexts>("../../i18n/locales/*/email-wording.json", {
  eager: true,
  import: "default",
});
const shippedIn = (code: string) =>
  files[`../../i18n/locales/${code}/email-wording.json`]?.tessaron.email_wording;

const KINDS = ["purchase_order", "receipt", "bill", "check", "report_close"];
const english = shippedIn("en") ?? {};
const fieldsOf = (text = "") => (text.match(/\{\w+\}/g) ?? []).sort();
// Every field filled in as itself, so that what is rendered is the shipped text as it stands.
const asWritten = {
  venue: "{venue}",
  orderNumber: "{orderNumber}",
  date: "{date}",
  total: "{total}",
  documentName: "{documentName}",
};

describe("the wording that ships", () => {
  it.each(LANGUAGES.flatMap(({ code }) => KINDS.map((kind) => [code, kind])))(
    "in %s words %s with every merge field of the English, and is what goes out",
    (code, kind) => {
      const own = shippedIn(code)?.[kind];
      const base = english[kind];
      expect(own?.subject.trim()).toBeTruthy();
      expect(own?.intro.trim()).toBeTruthy();
      expect(fieldsOf(own?.subject)).toEqual(fieldsOf(base?.subject));
      expect(fieldsOf(own?.intro)).toEqual(fieldsOf(base?.intro));
      const rendered = renderEmailWording(kind, code, asWritten);
      expect(rendered.subject).toBe(own?.subject);
      expect(rendered.text.split("\n\n")[0]).toBe(own?.intro);
    },
  );

  it("goes to the guest in the venue's language, Norwegian as its catalog spells it too", () => {
    const fields = { venue: "Kafé", orderNumber: "9", date: "2.8.2026" };
    expect(renderEmailWording("receipt", "de", fields).subject).toBe("Ihr Beleg von Kafé");
    expect(renderEmailWording("bill", "nb", fields).subject).toBe("Din regning fra Kafé");
    expect(renderEmailWording("receipt", "tr", fields).subject).toBe("Your receipt from Kafé");
  });
});
