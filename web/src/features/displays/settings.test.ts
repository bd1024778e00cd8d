import { describe, expect, it } from "vitest";
import { cameraWall, orderDisplay, pickupBoard } from "./settings";

// A stored document, read by its declaration.
const readOrderDisplay = (stored: unknown) => orderDisplay.parse(JSON.stringify(stored));
const readPickupBoard = (stored: unknown) => pickupBoard.parse(JSON.stringify(stored));
const readCameraWall = (stored: unknown) => cameraWall.parse(JSON.stringify(stored));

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

describe("the camera wall's document", () => {
  it("reads what is missing or unsound as its default", () => {
    expect(readCameraWall({ enabled: 1, pageSize: 2.5, rotateSeconds: 4, showNames: 0 })).toMatchObject({
      enabled: false,
      showNames: true,
      overlay: true,
      rotate: false,
      pageSize: 4,
      rotateSeconds: 20,
    });
    expect(readCameraWall({ rotate: true, pageSize: 6, rotateSeconds: 7.6 })).toMatchObject({
      rotate: true,
      pageSize: 6,
      rotateSeconds: 8,
    });
  });

  it.each<[string, Partial<ReturnType<typeof readCameraWall>>, object]>([
    ["the defaults", {}, { enabled: true }],
    ["no pages while it does not turn", { pageSize: 6, rotateSeconds: 30 }, { enabled: true }],
    [
      "pages that differ",
      { rotate: true, pageSize: 6, rotateSeconds: 20 },
      { enabled: true, rotate: true, pageSize: 6 },
    ],
    [
      "hidden names and marks",
      { showNames: false, overlay: false, theme: "dark" },
      { enabled: true, theme: "dark", showNames: false, overlay: false },
    ],
  ])("stores %s and nothing more", (_, changes, stored) => {
    const settings = { ...readCameraWall({}), enabled: true, ...changes };
    expect(JSON.parse(cameraWall.print(settings))).toEqual(stored);
  });
});
