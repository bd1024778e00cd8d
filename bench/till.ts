// How quickly the till answers a finger with 5,000 items on sale: npm run bench:till
// Times run from the input event to the end of the first frame that shows its result.

import type { Page } from "@playwright/test";
import { Till } from "../tests/e2e/support/till.ts";
import { itemName, runAtLargeVenue, stopwatch, summary, WORDS } from "./screen.ts";

const TAPS = 40;

async function measure(page: Page) {
  const till = new Till(page);
  const shown: number[] = [];
  const booked: number[] = [];
  const keystrokes: number[] = [];
  await till.openTakeAway();

  for (let tap = 0; tap < TAPS; tap++) {
    const name = itemName(tap * 113);
    const tile = await till.tile(name);
    const anyLine = await stopwatch(page, "click", "aside li", name);
    const bookedLine = await stopwatch(page, "click", "aside li:not([aria-busy])", name);
    await tile.click();
    shown.push(await anyLine());
    booked.push(await bookedLine());
  }

  for (const word of WORDS) {
    await page.getByRole("searchbox").clear();
    for (const letter of `${word} dish`.replace("è", "e")) {
      const results = await stopwatch(page, "keydown", "[data-slot=tile]", "dish");
      await page.keyboard.press(letter);
      keystrokes.push(await results());
    }
  }
  console.table({
    "tap to line": summary(shown),
    "tap to booked line": summary(booked),
    "keystroke to results": summary(keystrokes),
  });
}

await runAtLargeVenue("cashier", "/", measure);
