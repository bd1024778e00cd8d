import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "@playwright/test";
import { seedDemoVenue } from "./support/demo-venue.ts";
import { type Desktop, windowTest as test, WindowMaster } from "./support/desktop.ts";
import { ROOT } from "./support/host.ts";

/** Each choice card of the open e-mail dialog: its height, and whether its label stays inside it. */
const cardsOf = (desktop: Desktop) => () =>
  desktop.run(`
    const dialog = [...document.querySelectorAll('[role="dialog"]')].at(-1);
    return [...dialog.querySelectorAll('[role="radio"]')].map((card) => ({
      height: card.clientHeight,
      holdsLabel: card.scrollHeight <= card.clientHeight,
    }));`) as Promise<{ height: number; holdsLabel: boolean }[]>;

test("the e-mail dialog's paper cards grow with their label when the window narrows under them", async ({
  desktop,
}) => {
  const venue = await seedDemoVenue(new WindowMaster(desktop));
  await venue.configure({
    "email.enabled": "true",
    "email.sender": { fromName: "Café Aurora", fromAddress: "till@cafe.example" },
    "email.transport": { kind: "smtp", host: "mail.cafe.example", port: 25, security: "none", username: "" },
  });
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await venue.store("active_staff_id", venue.staff.cashier.id);
  await desktop.resize(1366, 768);
  await desktop.navigate("/");
  await desktop.clickButton("New order");
  await desktop.type(`//input[@aria-label="Customer name (optional)"]`, "Nino");
  await desktop.clickButton("Open order");
  await expect.poll(() => desktop.run("return document.body.innerText")).toContain("Nothing on it yet");
  // What slides in, the order's panel and the bill, takes a click only once it has come to rest.
  const tap = (xpath: string) => expect(() => desktop.click(xpath)).toPass();
  await tap(`//button[contains(., "Espresso")]`);
  await tap(`//button[normalize-space(.)="Bill"]`);
  await tap(`//*[@role="dialog"]//button[normalize-space(.)="Email"]`);

  const cards = cardsOf(desktop);
  await expect.poll(cards).toHaveLength(2);
  expect((await cards()).every(({ holdsLabel }) => holdsLabel)).toBe(true);
  // "Roll — the receipt exactly as it prints" takes two lines on a phone's width, "Page" still one. The two
  // cards are measured together, so that a typeface still loading when the dialog opened cannot skew a baseline.
  await desktop.resize(390, 844);
  const narrowed = async () => {
    const [roll, page] = await cards();
    return {
      rollTaller: (roll?.height ?? 0) > (page?.height ?? 0),
      holdLabels: !!roll?.holdsLabel && !!page?.holdsLabel,
    };
  };
  await expect.poll(narrowed).toEqual({ rollTaller: true, holdLabels: true });
});

test("the chosen last tab of the e-mail settings is in sight again when the window is widened and narrowed", async ({
  desktop,
}) => {
  const venue = await seedDemoVenue(new WindowMaster(desktop));
  await venue.configure({ "email.enabled": "true", locale: { uiLanguage: "el" } });
  await venue.store("active_staff_id", venue.staff.owner.id);
  await desktop.resize(390, 844);
  await desktop.navigate("/settings/email");
  const last = `(//*[@role="tablist"]//*[@role="tab"])[last()]`;
  await expect(() => desktop.click(last)).toPass();
  // Whole between the row's ends, less the fade at an end where more stand beyond it, once two frames have
  // let the row's watchers and chevrons catch up with its width.
  const inSight = () =>
    desktop.run(`
      const frame = () => new Promise(requestAnimationFrame);
      return frame().then(frame).then(() => {
        const row = document.querySelector('[role="tablist"]');
        const tab = [...row.querySelectorAll('[role="tab"]')].at(-1);
        const fade = parseFloat(getComputedStyle(row).getPropertyValue("--tabs-fade")) *
          parseFloat(getComputedStyle(document.documentElement).fontSize);
        const [box, within] = [tab.getBoundingClientRect(), row.getBoundingClientRect()];
        const before = row.dataset.moreBefore !== undefined ? fade : 0;
        const after = row.dataset.moreAfter !== undefined ? fade : 0;
        return tab.getAttribute("aria-selected") === "true" &&
          box.left >= within.left + before - 1 && box.right <= within.right - after + 1;
      });`);
  await expect.poll(inSight).toBe(true);
  // Read while it is wide, the page is laid out wide and the row taken back to its start, though WebKit may
  // draw no frame before the window is narrow again, and the row's watchers then see no change of size:
  // more than once, since that happens only in some turns.
  for (const turn of [1, 2, 3]) {
    await desktop.resize(1366, 768);
    await expect
      .poll(() => desktop.run(`return document.querySelector('[role="tablist"]').scrollLeft`))
      .toBe(0);
    await desktop.resize(390, 844);
    await expect.poll(inSight, { message: `turn ${turn}` }).toBe(true);
  }
  if (process.env.SHOTS)
    writeFileSync(
      join(ROOT, ".cache/shots/email-tabs-window-narrowed-again.png"),
      await desktop.screenshot(),
    );
});
