// How quickly the catalog editor answers with 5,000 items in it: npm run bench:catalog
// Times run from the input event to the end of the first frame that shows its result.

import type { Page } from "@playwright/test";
import { treeOf } from "../tests/e2e/support/catalog.ts";
import { press } from "../tests/e2e/support/controls.ts";
import { itemName, runAtLargeVenue, stopwatch, summary } from "./screen.ts";

const ROUNDS = 8;

async function measure(page: Page) {
  const samples = new Map<string, number[]>();
  async function time(
    name: string,
    event: string,
    [selector, text]: [string, string],
    act: () => Promise<void>,
  ) {
    const elapsed = await stopwatch(page, event, selector, text);
    await act();
    samples.set(name, [...(samples.get(name) ?? []), await elapsed()]);
  }
  const search = page.getByRole("searchbox", { name: "Search the catalog" });

  for (let round = 0; round < ROUNDS; round++) {
    const name = itemName(round * 613);
    await search.clear();
    for (const key of name.slice(name.indexOf("dish")))
      await time("keystroke to search hits", "keydown", ["[role=navigation] p", "match"], () =>
        page.keyboard.type(key),
      );
    await time("tap to item editor", "click", ["section h2", name], () =>
      treeOf(page).getByText(name).click(),
    );

    await page.getByRole("textbox", { name: "Name" }).focus();
    for (const key of " of the day")
      await time("keystroke in the editor", "keydown", ["footer", "Not saved"], () =>
        page.keyboard.type(key),
      );
    const shown = await stopwatch(page, "click", "section h2", "of the day");
    await time("save to live at the tills", "click", ["[role=status]", "live at"], () =>
      press(page, "Save item"),
    );
    samples.set("save to shown", [...(samples.get("save to shown") ?? []), await shown()]);
  }
  console.table(Object.fromEntries([...samples].map(([name, times]) => [name, summary(times)])));
}

await runAtLargeVenue("owner", "/settings/catalog", measure);
