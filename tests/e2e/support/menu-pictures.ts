// Pictures for the café's menu, drawn in the browser so that no file has to be kept: a plate of colour and the
// dish's emoji. A kiosk sells by its pictures, so its tests and screenshots need some.

import type { Page } from "@playwright/test";
import { DEMO_MENU } from "./demo-menu.ts";
import type { Host } from "./host.ts";

const DISHES: Record<string, [emoji: string, from: string, to: string]> = {
  espresso: ["☕", "#6b3f2a", "#c08a5b"],
  "double-espresso": ["☕", "#54301f", "#a8713f"],
  americano: ["☕", "#7a4a30", "#d9a66e"],
  cortado: ["☕", "#8b5a3c", "#e6c29a"],
  cappuccino: ["☕", "#a0704c", "#f1dcc0"],
  "flat-white": ["☕", "#9a6b4b", "#efd8bd"],
  latte: ["🥛", "#b07d57", "#f4e4cf"],
  "cold-brew": ["🧋", "#3b2a20", "#8c6a4f"],
  "avocado-toast": ["🥑", "#6f8f3a", "#d8e7a7"],
  "eggs-benedict": ["🍳", "#d79b2f", "#f8e3a5"],
  shakshuka: ["🍳", "#b2452c", "#f0a27d"],
  "granola-bowl": ["🥣", "#a3743f", "#f2dfb9"],
  "buttermilk-pancakes": ["🥞", "#c07f2c", "#f7dca0"],
  "house-burger": ["🍔", "#8e4a26", "#e9b27c"],
  "club-sandwich": ["🥪", "#a86f3b", "#f1d6a7"],
  "caesar-salad": ["🥗", "#4f7f3b", "#cfe5a8"],
  "grilled-sardines": ["🐟", "#3d6a8a", "#b8d6e8"],
  "soup-of-the-day": ["🍲", "#b5652f", "#f2c48f"],
  fries: ["🍟", "#c9892a", "#f8e08e"],
  "pastel-de-nata": ["🥧", "#c9852d", "#f7d890"],
  croissant: ["🥐", "#b8742d", "#f4d39a"],
  "cinnamon-bun": ["🥯", "#9c5f2e", "#eec08b"],
  "carrot-cake": ["🍰", "#c46a32", "#f6c9a0"],
  "lemon-tart": ["🍋", "#c9a92b", "#f7ec9d"],
  "orange-juice": ["🍊", "#d9731f", "#f9c78a"],
  lemonade: ["🍋", "#b9a72a", "#f3eda2"],
  "mint-tea": ["🍵", "#4c8a5a", "#c6e6c9"],
  "sparkling-water": ["💧", "#3f7fa8", "#c3e1f2"],
  "tote-bag": ["👜", "#7d6a58", "#e2d6c6"],
};

/** Draws each dish once, as a PNG's base64. */
async function drawDishes(page: Page): Promise<Record<string, string>> {
  return page.evaluate(async (dishes) => {
    const canvas = document.createElement("canvas");
    canvas.width = 640;
    canvas.height = 480;
    const context = canvas.getContext("2d") as CanvasRenderingContext2D;
    const drawn: Record<string, string> = {};
    for (const [id, [emoji, from, to]] of Object.entries(dishes)) {
      const ground = context.createRadialGradient(320, 200, 40, 320, 240, 420);
      ground.addColorStop(0, to);
      ground.addColorStop(1, from);
      context.fillStyle = ground;
      context.fillRect(0, 0, 640, 480);
      context.fillStyle = "rgba(255,255,255,0.35)";
      context.beginPath();
      context.ellipse(320, 270, 210, 150, 0, 0, Math.PI * 2);
      context.fill();
      context.fillStyle = "#000";
      context.font = "220px 'Noto Color Emoji'";
      context.textAlign = "center";
      context.textBaseline = "middle";
      context.fillText(emoji, 320, 250);
      drawn[id] = canvas.toDataURL("image/png").replace(/^data:image\/png;base64,/, "");
    }
    return drawn;
  }, DISHES);
}

/** Stores the pictures on the master, which the other devices fetch them from, and gives the items their addresses. */
export async function pictureTheMenu(page: Page, master: Host): Promise<void> {
  const drawn = await drawDishes(page);
  const url = (id: string) => `tessaron-local://catalog/${id}.png`;
  for (const [id, base64] of Object.entries(drawn)) {
    await master.invoke("images_put", { url: url(id), contentType: "image/png", base64 });
  }
  const menu = structuredClone(DEMO_MENU);
  const picture = (sections: (typeof menu.brands)[number]["sections"]) => {
    for (const section of sections) {
      for (const item of section.items) if (drawn[item.id]) item.imageUrl = url(item.id);
      picture(section.sections ?? []);
    }
  };
  for (const brand of menu.brands) picture(brand.sections);
  menu.version = "pictured";
  await master.invoke("set_catalog_cache", {
    brand: "house",
    etag: menu.version,
    payload: JSON.stringify(menu),
  });
}
