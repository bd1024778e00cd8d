// The synchronisation's own modules, run in the page against a real master and a small back office.

import type { Page } from "@playwright/test";
import type { ClosePayload } from "@/domain/backoffice/adapter";
import type * as catalogSync from "@/services/backoffice/catalog-sync";
import type * as pairing from "@/services/backoffice/pairing";
import type * as publish from "@/services/backoffice/publish";
import type * as pull from "@/services/backoffice/pull";
import { test as base, DEMO_IDENTITY, DEMO_MENU, expect, type Host, open, shots, signIn } from "./support";
import { BackofficeServer, CREDENTIAL, PAIRING_CODE, PIXEL } from "./support/backoffice-server";

type Operations = typeof catalogSync & typeof pairing & typeof pull & typeof publish;
type Operation = {
  [Name in keyof Operations]: Operations[Name] extends (...args: never) => unknown ? Name : never;
}[keyof Operations];

const MODULES = ["catalog-sync", "pairing", "pull", "publish"];

function run<Name extends Operation>(page: Page, name: Name, ...args: Parameters<Operations[Name]>) {
  return page.evaluate(
    async ({ paths, name, args }) => {
      const modules = await Promise.all(paths.map((path) => import(`/src/services/backoffice/${path}.ts`)));
      return Object.assign({}, ...modules)[name](...args);
    },
    { paths: MODULES, name: name as string, args: args as unknown[] },
  );
}

const test = base.extend<{ backoffice: BackofficeServer }>({
  backoffice: async ({ page, venue, sources }, use) => {
    const backoffice = await new BackofficeServer().start();
    await signIn(page, venue, "owner", "/", sources);
    await use(backoffice);
    backoffice.stop();
  },
});

async function pair(page: Page, backoffice: BackofficeServer) {
  await run(page, "pairBackoffice", PAIRING_CODE, ` ${backoffice.url}/ `);
  return run(page, "resyncNow");
}

const cachedCatalog = (host: Host, brand: string) => host.invoke<string | null>("get_catalog", { brand });

test("pairing pulls the venue, and polling takes a catalog only when it has changed", async ({
  page,
  venue,
  backoffice,
}) => {
  const pulled = await pair(page, backoffice);
  expect(pulled).toMatchObject({ ok: true, staff: 1, catalog: { updated: 2, items: 2 } });
  expect(pulled.photos).toMatchObject({ fetched: 1, failures: [{ reason: "HTTP 404" }] });
  expect(await venue.setting("venue.name")).toBe("Harbour");
  expect(await venue.setting("businessDate.rolloverHour")).toBe("0");
  expect(await venue.setting("brands")).toContain('"name":"Hafenbar"');
  expect(await venue.invoke("get_staff")).toContainEqual(
    expect.objectContaining({ id: "nino", source: "sync" }),
  );
  expect(backoffice.exchangesAt("/v1/config")[0]?.headers).toMatchObject({
    authorization: `Bearer ${CREDENTIAL}`,
    "x-protocol-version": "1.1.0",
    "x-terminal-version": expect.stringMatching(/^tessaron\/\d/),
  });
  expect(backoffice.exchangesAt("/steak.png")[0]?.headers.authorization).toBeUndefined();
  await expect(run(page, "saveAndPublishCatalog", DEMO_MENU)).rejects.toThrow("managed by the backoffice");

  expect(await run(page, "pollCatalog")).toBe(true);
  Object.assign(backoffice, { catalogVersion: "v2", steakPriceMinor: 2600 });
  expect(await run(page, "pollCatalog")).toBe(true);
  expect(backoffice.exchangesAt("/v1/catalog").map(({ status }) => status)).toEqual([200, 304, 200]);
  expect(await cachedCatalog(venue, "grill")).toContain('"priceMinor":2600');
});

test("a pairing that fails never sends the old credential to the new address", async ({
  page,
  venue,
  backoffice,
}) => {
  await pair(page, backoffice);
  const stranger = await new BackofficeServer().start();
  await expect(run(page, "pairBackoffice", "000000", stranger.url)).rejects.toThrow("PAIRING_INVALID");
  await expect(run(page, "pairBackoffice", PAIRING_CODE, "http://office.invalid")).rejects.toThrow(
    "https://",
  );
  expect(await run(page, "resyncNow")).toMatchObject({ ok: true });
  stranger.stop();

  expect(await venue.stored("sync_base_url")).toBe(backoffice.url);
  expect(stranger.exchanges.map(({ path, headers }) => [path, headers.authorization])).toEqual([
    ["/v1/pair", undefined],
  ]);
});

test("a config answered for another connection is remembered until a pull or a pairing matches", async ({
  page,
  venue,
  backoffice,
}) => {
  await pair(page, backoffice);
  expect(await venue.stored("sync_connection_id")).toBe("connection-1");
  backoffice.servedConnection = "connection-2";
  expect(await run(page, "resyncNow")).toMatchObject({ ok: true });
  expect(await venue.stored("sync_connection_mismatch")).toBe("connection-2");

  backoffice.servedConnection = "connection-1";
  await run(page, "resyncNow");
  expect(await venue.stored("sync_connection_mismatch")).toBeNull();

  backoffice.servedConnection = "connection-2";
  await run(page, "resyncNow");
  await run(page, "pairBackoffice", PAIRING_CODE, backoffice.url);
  expect(await venue.stored("sync_connection_mismatch")).toBeNull();
});

test("a catalog that lacks one of the venue's brands fails the sync, and the poll counts it", async ({
  page,
  venue,
  backoffice,
}) => {
  await pair(page, backoffice);
  Object.assign(backoffice, { catalogVersion: "v2", omittedBrand: "bar" });
  expect(await run(page, "syncCatalogsNow")).toMatchObject({
    ok: false,
    error: "catalog: the venue's catalog has no brand bar",
  });
  expect(await run(page, "pollCatalog")).toBe(false);
  expect(await venue.stored("sync_catalog_fail_count")).toBe("1");
  expect(await cachedCatalog(venue, "bar")).toContain("Chacha");
});

test("a printed document that shows a brand's mark follows the mark when it moves", async ({
  page,
  venue,
  backoffice,
}) => {
  const onGrill = (logo: string) => ({ logo, logoRef: { brand: "grill", mark: "wordmark" } });
  await venue.configure({
    receipt: onGrill("https://old.example/grill.png"),
    "documents.profiles": [{ id: "a4", ...onGrill("https://old.example/grill.png") }, { id: "plain" }],
  });
  backoffice.grillWordmark = `${backoffice.url}/steak.png`;
  await pair(page, backoffice);
  expect(JSON.parse((await venue.setting("receipt")) ?? "")).toMatchObject({
    logo: backoffice.grillWordmark,
  });
  expect(JSON.parse((await venue.setting("documents.profiles")) ?? "")).toEqual([
    { id: "a4", ...onGrill(backoffice.grillWordmark) },
    { id: "plain" },
  ]);
});

test("a refused credential shows in the frame until a sync succeeds", async ({ page, backoffice }) => {
  await pair(page, backoffice);
  backoffice.acceptsCredential = false;
  const { error } = await run(page, "resyncNow");
  expect(error).toBe("config: UNAUTHORIZED — this terminal's credential was refused");
  await page.getByRole("button", { name: "Backoffice — not getting through" }).click();
  await expect(page.getByText("no longer accepts this terminal")).toBeVisible();
  await shots(page, "backoffice-health");

  backoffice.acceptsCredential = true;
  await run(page, "resyncNow");
  await expect(page.getByText("Connected, and everything has gone up.")).toBeVisible();
});

test("the daily poll tries again five minutes after a failure", async ({
  page,
  venue,
  sources,
  backoffice,
}) => {
  await pair(page, backoffice);
  await page.clock.install();
  await open(page, venue, "/", sources);

  backoffice.down = true;
  await page.clock.fastForward("24:00:00");
  await expect.poll(() => venue.stored("sync_menu_fail_at")).not.toBeNull();
  expect(await venue.stored("sync_catalog_fail_count")).toBe("1");

  backoffice.down = false;
  await expect(async () => {
    await page.clock.fastForward("05:00");
    expect(await venue.stored("sync_catalog_fail_count")).toBe("0");
  }).toPass({ timeout: 5000 });
});

const CLOSE: ClosePayload = {
  businessDate: "2026-03-14",
  currency: "GEL",
  currencyDigits: 2,
  zReportRefs: [],
  revenue: [{ brand: "grill", channel: "dine_in", grossMinor: 2400 }],
  vatMinor: null,
  discountsMinor: 0,
  compsMinor: 0,
  voidsMinor: 0,
  tipsMinor: 0,
  roundingMinor: 0,
  writeOffsMinor: 0,
  unsettledMinor: 0,
  charges: [],
  payments: [{ method: "cash", amountMinor: -50, tipMinor: 0 }],
  itemSales: [],
  appVersion: "1.0.0",
};

function pushClose(page: Page, close: ClosePayload) {
  return page.evaluate(
    async ({ path, close }) => (await (await import(path)).currentAdapter()).pushClose(close),
    { path: "/src/services/backoffice/current-adapter.ts", close },
  );
}

test("through an outage the till starts with what it has, and a close goes up afterwards", async ({
  page,
  venue,
  sources,
  backoffice,
}) => {
  await pair(page, backoffice);
  backoffice.down = true;
  await open(page, venue, "/", sources);
  await expect(page.getByRole("button", { name: "Log out" })).toBeVisible();
  expect(await cachedCatalog(venue, "grill")).toContain("Steak");
  expect(await run(page, "pollCatalog")).toBe(false);
  expect(await venue.stored("sync_catalog_fail_count")).toBe("1");
  expect(await pushClose(page, CLOSE)).toMatchObject({ outcome: "retryable" });

  backoffice.down = false;
  expect(await pushClose(page, { ...CLOSE, currency: undefined })).toMatchObject({
    outcome: "needs-manager",
  });
  expect(await pushClose(page, CLOSE)).toEqual({
    outcome: "ok",
    warnings: [expect.stringMatching(/^REPLACED: /), "LATE: a day late"],
  });
  const { appVersion, zReportRefs, vatMinor, charges, ...figures } = CLOSE;
  expect(backoffice.exchangesAt("/v1/close").map(({ body }) => body)).toEqual([
    { ...figures, payments: [{ method: "cash", amountMinor: 0 }], terminalVersion: appVersion },
  ]);
});

test("closing the register queues the day, which waits out an outage and then goes up", async ({
  page,
  venue,
  sources,
  backoffice,
}) => {
  const queue = () => venue.invoke("close_queue_list");
  await pair(page, backoffice);
  backoffice.down = true;
  await venue.submit("register.open", { openingFloatMinor: 0 });
  await venue.submit("order.open", { orderType: "take_away", channel: "takeaway", brand: "grill" });
  await venue.submit("register.close", { countedMinor: 0, zReportRef: "Z-7", openOrdersNote: "a regular" });
  await expect.poll(queue).toMatchObject([{ status: "pending", attempts: 1 }]);

  backoffice.down = false;
  await open(page, venue, "/", sources);
  await expect(page.getByText(/^Close .+ synced with warnings$/)).toBeVisible();
  await shots(page, "close-synced");
  expect(await queue()).toMatchObject([{ status: "pushed", lastError: null }]);
  expect(backoffice.exchangesAt("/v1/close")).toMatchObject([{ body: { zReportRefs: ["Z-7"] } }]);
});

for (const { restore, name, brand, item } of [
  { restore: false, name: "Harbour", brand: "grill", item: "Steak" },
  { restore: true, name: "Café Aurora", brand: "house", item: "Flat white" },
]) {
  test(`disconnecting ${restore ? "restores the venue's own documents" : "keeps what was served"}`, async ({
    page,
    venue,
    backoffice,
  }) => {
    await pair(page, backoffice);
    const choices = { restoreOwnCatalog: restore, restoreOwnVenue: restore, restoreOwnRoles: restore };
    expect(await run(page, "disconnectBackoffice", choices)).toMatchObject({ ok: true });

    expect(await venue.setting("venue.name")).toBe(name);
    expect(await venue.setting("catalog.local")).toContain(item);
    expect(await cachedCatalog(venue, brand)).toContain(item);
    expect(await venue.stored("sync_credential")).toBeNull();
    expect(await venue.invoke("get_staff")).toContainEqual(
      expect.objectContaining({ id: "nino", source: "local" }),
    );
  });
}

test("pruning keeps the cover and the pictures that the venue made itself", async ({
  page,
  venue,
  backoffice,
}) => {
  const picture = PIXEL.toString("base64");
  const [own, cover, forgotten] = [
    "local://gallery/own.png",
    "https://cdn.invalid/cover.png",
    "https://cdn.invalid/old.png",
  ];
  for (const url of [own, cover, forgotten])
    await venue.invoke("images_put", { url, contentType: "image/png", base64: picture });
  await venue.configure({ "security.coverImage": cover });

  await pair(page, backoffice);
  expect(await venue.invoke("images_missing", { urls: [own, cover, forgotten] })).toEqual([forgotten]);
});

base(
  "a standalone venue publishes its own documents, and loses nothing when they are gone",
  async ({ page, venue, sources }) => {
    await venue.configure({ locale: { currency: { mark: "EUR", decimalSeparator: "comma" } } });
    await signIn(page, venue, "owner", "/", sources);
    await run(page, "saveVenueIdentity", { ...DEMO_IDENTITY, venueName: "Hoshi", currency: "JPY" });
    await run(page, "saveAndPublishCatalog", {
      version: "",
      optionGroups: [
        {
          slug: "ice",
          label: { en: "Ice" },
          type: "choose-any",
          options: [{ slug: "cubes", label: { en: "Cubes" } }],
        },
      ],
      brands: [
        {
          brand: "house",
          sections: [
            {
              id: "tea",
              title: {},
              items: [{ id: "sencha", name: { en: "Sencha" }, priceMinor: 400, optionGroupRefs: ["ice"] }],
            },
          ],
        },
      ],
    });
    expect(await venue.setting("venue.currencyDigits")).toBe("0");
    expect(JSON.parse((await venue.setting("locale")) ?? "").currency).toEqual({ decimalSeparator: "comma" });

    await venue.configure({ "venue.local": "{broken", "catalog.local": "" });
    await open(page, venue, "/", sources);
    expect(await venue.setting("venue.name")).toBe("Hoshi");
    const [item] = JSON.parse((await cachedCatalog(venue, "house")) ?? "").brands[0].sections[0].items;
    expect(item).toMatchObject({ id: "sencha", modifications: [{ slug: "ice" }] });
  },
);
