import { describe, expect, it } from "vitest";
import { orderDisplay, pickupBoard } from "./settings";

// A stored document, read by its declaration.
const readOrderDisplay = (stored: unknown) => orderDisplay.parse(JSON.stringify(stored));
const readPickupBoard = (stored: unknown) => pickupBoard.parse(JSON.stringify(stored));

describe("the customer order display's document", () => {
  it("reads what is missing or unsound as its default, and is off unless exactly on", () => {
    const read = readOrderDisplay({ enabled: "true", theme: "blue", idleText: "  ", orderTypes: ["kiosk"] });
    expect(read).toEqual({
      enabled: false,
      theme: "system",
      locale: undefined,
      idleText: undefined,
      showLogo: true,
      logoUrl: undefined,
      thanksText: undefined,
      showModifiers: true,
      orderTypes: ["dine_in", "take_away", "delivery"],
    });
    expect(orderDisplay.parse("{not json")).toEqual(readOrderDisplay(undefined));
    expect(readOrderDisplay({ orderTypes: ["delivery", "dine_in", "delivery"] }).orderTypes).toEqual([
      "dine_in",
      "delivery",
    ]);
  });

  it.each<[string, Partial<ReturnType<typeof readOrderDisplay>>, object]>([
    ["all three kinds", {}, { enabled: true }],
    ["only delivery", { orderTypes: ["delivery"] }, { enabled: true, orderTypes: ["delivery"] }],
    [
      "what differs from the defaults",
      {
        theme: "dark",
        locale: "pt",
        idleText: " Olá ",
        thanksText: "   ",
        showLogo: false,
        showModifiers: false,
      },
      { enabled: true, theme: "dark", locale: "pt", idleText: "Olá", showLogo: false, showModifiers: false },
    ],
  ])("stores %s and nothing more", (_, changes, stored) => {
    const settings = { ...readOrderDisplay({}), enabled: true, ...changes };
    expect(JSON.parse(orderDisplay.print(settings))).toEqual(stored);
  });
});

describe("the pickup board's document", () => {
  it.each<[unknown, number]>([
    [undefined, 30],
    [0, 30],
    [-5, 30],
    ["12", 30],
    [12, 12],
  ])("reads an expiry of %j as %d minutes", (readyExpiryMinutes, expected) => {
    expect(readPickupBoard({ readyExpiryMinutes }).readyExpiryMinutes).toBe(expected);
  });

  it("stores the expiry only when it is not the default", () => {
    const board = { ...readPickupBoard({}), enabled: true };
    expect(JSON.parse(pickupBoard.print(board))).toEqual({ enabled: true });
    expect(JSON.parse(pickupBoard.print({ ...board, readyExpiryMinutes: 12, theme: "light" }))).toEqual({
      enabled: true,
      theme: "light",
      readyExpiryMinutes: 12,
    });
  });
});
