import type { Locator } from "@playwright/test";
import { expect, shots, signIn, test } from "./support/index.ts";

/** The contrast of a part's text against its own background, as WCAG defines it. */
function contrastOf(part: Locator): Promise<number> {
  return part.evaluate((element) => {
    const style = getComputedStyle(element);
    const channels = (colour: string) => {
      const canvas = document.createElement("canvas").getContext("2d");
      if (!canvas) return [0, 0, 0];
      canvas.fillStyle = colour;
      canvas.fillRect(0, 0, 1, 1);
      return [...canvas.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    };
    const luminance = (colour: string) => {
      const [r = 0, g = 0, b = 0] = channels(colour).map((value) => {
        const c = value / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(style.color), luminance(style.backgroundColor)].sort((a, b) => b - a);
    return ((light ?? 0) + 0.05) / ((dark ?? 0) + 0.05);
  });
}

for (const scheme of ["light", "dark"] as const) {
  test(`a dish's allergy note is as large as the dish, upright and in strong contrast (${scheme})`, async ({
    page,
    venue,
  }) => {
    await page.emulateMedia({ colorScheme: scheme });
    const opened = await venue.submit("order.open", {
      orderType: "dine_in",
      channel: "dine_in",
      brand: "house",
      tableId: "4",
      guestCount: 2,
    });
    const orderId = opened.events[0]?.orderId as string;
    const dish = { orderId, brand: "house", qty: 1, unitPriceMinor: 980 };
    await venue.submit("item.add", { ...dish, catalogItemId: "shakshuka", note: "Nut allergy" });
    await venue.submit("order.send", { orderId });

    await signIn(page, venue, "owner", "/?kds=1");
    const note = page.getByText("— Nut allergy");
    const name = page.getByText("Shakshuka", { exact: true });
    await expect(note).toBeVisible();
    const fontSize = (part: Locator) => part.evaluate((element) => getComputedStyle(element).fontSize);
    expect(await fontSize(note)).toBe(await fontSize(name));
    await expect(note).toHaveCSS("font-style", "normal");
    expect(await contrastOf(note)).toBeGreaterThanOrEqual(7);
    await shots(page, `kitchen-allergy-${scheme}`);
  });
}
