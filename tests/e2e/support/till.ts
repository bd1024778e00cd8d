// What a test does at the till.

import { expect, type Locator, type Page } from "@playwright/test";
import type { OrderListRow, OrderView } from "@/native/bindings.gen";
import type { DemoVenue } from "./demo-venue.ts";
import type { Host } from "./host.ts";
import { signIn } from "./pages.ts";

/** A button by the start of its name: a name joined to a case ending ("Espresso-ի …") is another button's. */
export function button(within: Page | Locator, name: string): Locator {
  return within.getByRole("button", { name: new RegExp(`^${name.replace(/[.+()]/g, "\\$&")}(?![\\w.,-])`) });
}

export class Till {
  readonly page: Page;
  readonly order: Locator;
  readonly payment: Locator;
  readonly dialog: Locator;

  constructor(page: Page) {
    this.page = page;
    this.order = page.getByRole("complementary", { name: "Order" });
    this.payment = page.getByRole("region", { name: "Payment" });
    this.dialog = page.getByRole("dialog").last();
  }

  async openTable(table: string, guests: number) {
    await button(this.page, "New order").click();
    await button(this.dialog, `Table ${table}`).click();
    await button(this.dialog, `${guests} guests`).click();
    await expect(this.order.getByRole("heading")).toContainText(`Table ${table}`);
  }

  /** While the master is away: the order waits in this terminal's buffer. */
  async openTableOffline(table: string) {
    await button(this.page, "New order").click();
    await button(this.dialog, `Table ${table}`).click();
    await button(this.dialog, "Open order").click();
    await expect(this.order).toContainText("OFFLINE — queued");
  }

  async openTakeAway() {
    await button(this.page, "New order").click();
    await this.dialog.getByRole("radio", { name: "Take-away" }).click();
    await button(this.dialog, "Open order").click();
    await expect(this.order.getByRole("heading")).toContainText("Take-away");
  }

  /** Searches for it, since only the tiles in view are there to be tapped. */
  async tile(name: string): Promise<Locator> {
    await this.page.getByRole("searchbox").fill(name);
    return button(this.page.getByRole("region", { name: "Catalog" }), name);
  }

  async tap(...names: string[]) {
    for (const name of names) await (await this.tile(name)).click();
  }

  line(name: string): Locator {
    return this.order.getByRole("listitem").filter({ hasText: name });
  }

  /** Opens a line's controls, unless they are showing. */
  async controlsOf(name: string): Promise<Locator> {
    const summary = this.line(name).first().locator("[aria-expanded]");
    if ((await summary.getAttribute("aria-expanded")) === "false") await summary.click();
    return this.line(name).first();
  }

  async approveAs({ name, pin }: { name: string; pin: string }) {
    await this.dialog.getByText(name).click();
    await this.page.keyboard.type(pin);
    await this.page.keyboard.press("Enter");
  }

  async expectTotal(amount: string) {
    await expect(this.order.getByRole("status", { name: "Total" })).toHaveText(amount);
  }

  async sendAndPay() {
    await button(this.order, "Pay").click();
    await button(this.dialog, "Send, then pay").click();
    await expect(this.payment).toBeVisible();
  }

  /** Takes what the payment panel offers and waits until the order is settled. */
  async takeAndSettle() {
    await button(this.payment, "Take").click();
    await expect(this.page.getByText("This order is settled.")).toBeVisible();
  }
}

/** The day's orders, oldest first. */
export async function ordersOf(host: Host): Promise<OrderView[]> {
  const rows = await host.invoke<OrderListRow[]>("list_orders", { businessDate: null, openOnly: false });
  const orders = await Promise.all(
    rows.map(({ id }) => host.invoke<OrderView>("get_order", { orderId: id })),
  );
  return orders.sort(
    (first, second) =>
      first.openedAt.localeCompare(second.openedAt) ||
      (first.orderNumberSuffix ?? 0) - (second.orderNumberSuffix ?? 0),
  );
}

/** Opens the register on a float of 100.00 and signs the cashier in at the till, from `origin` where it is named. */
export async function cashierAtOpenTill(page: Page, venue: DemoVenue, origin = venue.url): Promise<Till> {
  await venue.submit("register.open", { openingFloatMinor: 10000 });
  await signIn(page, venue, "cashier", "/", origin);
  return new Till(page);
}
