import { describe, expect, it } from "vitest";
import type { BoardOrder } from "@/domain/external-order/board-order";
import { acceptChoices, stepMinutes, typedMinutes } from "./accept-dialog";
import { paymentText, starsOf } from "./facts";
import { latinName } from "./latin-name";
import { countryOf, internationalNumber, messengerLinks } from "./messengers";
import { isDialable } from "./order-card";
import { basketValues, packedCount } from "./packing";
import { platformBrandName } from "./platforms";
import { ago, countdownText, gap, measureLabel, stepDuration, weightLabel } from "./times";

describe("how the board writes times", () => {
  it.each<[string, string, string]>([
    ["a gap under a minute", gap(30_000), "+<1 min"],
    ["a gap of minutes", gap(12 * 60_000), "+12 min"],
    ["a gap of hours", gap(65 * 60_000), "+1 h 05 min"],
    ["a short step", stepDuration(59_000), "<1 m"],
    ["a long step", stepDuration(125 * 60_000), "2 h 05 m"],
    ["a countdown", countdownText(245), "04:05"],
    ["a countdown past its time", countdownText(-3723), "1:02:03"],
    ["grams", weightLabel(850), "850 g"],
    ["whole kilograms", weightLabel(1000), "1 kg"],
    ["kilograms", weightLabel(1250), "1.3 kg"],
    ["a line weighed in kilograms", measureLabel(250, "kg"), "250 g"],
    ["a line weighed in grams", measureLabel(1_500_000, "g"), "1.5 kg"],
    ["a line by volume", measureLabel(500, "l"), "0.5 l"],
    ["just now", ago(0, 59_000), "just now"],
    ["minutes ago", ago(0, 5 * 60_000), "5 min ago"],
    ["a day ago", ago(0, 86_400_000), ""],
  ])("%s", (_, written, expected) => {
    expect(written).toBe(expected);
  });
});

describe("the accept dialog", () => {
  it("offers what the platform's limit allows and steps within it", () => {
    expect(acceptChoices(25)).toEqual([10, 15]);
    expect(acceptChoices(null)).toEqual([10, 15, 30]);
    expect(stepMinutes("25", 5, 25)).toBe(25);
    expect(stepMinutes("3", -5, null)).toBe(1);
    expect(stepMinutes("", 5, null)).toBe(20);
    expect([
      typedMinutes("20", 25),
      typedMinutes("26", 25),
      typedMinutes("0", null),
      typedMinutes("1.5", null),
    ]).toEqual([20, undefined, undefined, undefined]);
  });
});

describe("platforms and phones", () => {
  it("names an order by the delivery group it came through", () => {
    expect(platformBrandName({ platform: "deliveryhero", platformBrand: { key: "FP_TW" } })).toBe(
      "foodpanda",
    );
    expect(platformBrandName({ platform: "deliveryhero", platformBrand: { key: "XX", name: "Other" } })).toBe(
      "Other",
    );
    expect(platformBrandName({ platform: "wolt", platformBrand: null })).toBe("Wolt");
  });

  it("dials only a number of digits and dialling marks", () => {
    expect(isDialable("+995 (32) 212-3456")).toBe(true);
    expect(isDialable("call me")).toBe(false);
    expect(isDialable("1234")).toBe(false);
  });
});

describe("a store order's bag", () => {
  const order = {
    items: [
      { externalId: "milk", quantity: 2, unitPrice: 129, modifiers: [] },
      { externalId: "gouda", quantity: 1, unitPrice: 420, modifiers: [{ price: 30 }] },
    ],
  } as unknown as BoardOrder;

  it("counts what is packed of what is there, and prices the bag against the order", () => {
    const picking = {
      packed: [{ externalId: "milk", count: 3 }],
      unavailable: ["gouda"],
      replacements: [{ forExternalId: "gouda", sku: "brie", name: "Brie", qty: 1, unitPriceMinor: 500 }],
    };
    expect(packedCount(order, picking)).toEqual({ packed: 2, total: 2 });
    expect(basketValues(order, picking)).toEqual({ ordered: 708, bag: 758 });
    expect(
      basketValues(order, { packed: [{ externalId: "milk", count: 1 }], unavailable: [], replacements: [] }),
    ).toEqual({
      ordered: 708,
      bag: 579,
    });
  });
});

describe("messenger links", () => {
  it.each<[string, string, string[]]>([
    ["a Georgian number", "+995 555 12 34 56", ["whatsapp", "viber", "telegram"]],
    ["a Korean number in the 00 form", "0082 10 1234 5678", ["whatsapp", "kakaotalk", "line", "telegram"]],
    ["a number of no listed country", "+372 5555 0101", ["whatsapp", "telegram"]],
    ["a local number", "555 0101", []],
    ["letters", "+995 call me", []],
  ])("%s", (_, phone, services) => {
    expect(messengerLinks(phone).map((link) => link.messenger)).toEqual(services);
  });

  it("links the chat where the service can, and holds the number where it cannot", () => {
    const [whatsapp, kakao] = messengerLinks("+82 10 1234 5678");
    expect(whatsapp).toMatchObject({ target: "https://wa.me/821012345678", opensChat: true });
    expect(kakao).toMatchObject({
      messenger: "kakaotalk",
      target: "+821012345678",
      opensChat: false,
      share: 90,
    });
  });
});

describe("the phone's country", () => {
  it.each([
    ["+372 5555 0101", "EE"],
    ["+7 701 123 4567", "KZ"],
    ["+7 912 123 4567", "RU"],
    ["+1 212 555 0100", "US"],
  ])("%s", (phone, country) => {
    expect(countryOf(internationalNumber(phone) ?? "")).toBe(country);
  });
});

describe("a customer's name in Latin letters", () => {
  it.each<[string, string, string | undefined]>([
    ["Cyrillic, its soft sign dropped", "Наталья  Ольга", "Natalya Olga"],
    ["Georgian", "მარიამ", "mariam"],
    ["an apostrophe the name has", "Д'Артаньян", "D'Artan'yan"],
    ["Han, as syllables", "李小龙", "LiXiaoLong"],
    ["Latin with accents", "Ünal Öztürk", undefined],
    ["nothing but marks", "ـ", undefined],
  ])("%s", (_, name, latin) => {
    expect(latinName(name)).toBe(latin);
  });
});

describe("what the details say of the payment and the review", () => {
  it.each<[string, Pick<BoardOrder, "payment" | "paymentType">, string]>([
    ["no details, prepaid", { paymentType: "prepaid" }, "✓ Paid online"],
    ["no details, cash", { paymentType: "cash_on_delivery" }, "💵 Cash on delivery"],
    [
      "a card paid through a provider",
      { paymentType: "prepaid", payment: { method: "card", state: "paid", provider: "Adyen" } },
      "✓ Card (online) · Adyen",
    ],
    [
      "a wallet refunded",
      { paymentType: "prepaid", payment: { method: "wallet", state: "refunded" } },
      "↩ refunded — Google Pay / Apple Pay",
    ],
    [
      "at the counter, not paid yet",
      { paymentType: "cash_on_delivery", payment: { method: "counter" } },
      "💵 Pay at counter",
    ],
  ])("%s", (_, order, text) => {
    expect(paymentText(order)).toBe(text);
  });

  it("fills the stars by the rating's share of its maximum", () => {
    expect(starsOf({ rating: 4, maxRating: 5 })).toEqual({ filled: 4, max: 5 });
    expect(starsOf({ rating: 7, maxRating: 10 })).toEqual({ filled: 4, max: 10 });
    expect(starsOf({ rating: 3 })).toEqual({ filled: 3, max: 5 });
    expect(starsOf({ comment: "Cold" })).toBeUndefined();
    expect(starsOf(undefined)).toBeUndefined();
  });
});
