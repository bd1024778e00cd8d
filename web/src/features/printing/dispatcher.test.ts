import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useDeviceStore } from "@/domain/device";
import { services } from "@/domain/services";
import { useSession } from "@/domain/session";
import { useSettingsStore } from "@/domain/settings";
import type { DeviceProfile, Event, OrderView } from "@/native/bindings.gen";
import { dispatchPrints } from "./dispatcher";

const native = vi.hoisted(() => ({
  listener: undefined as ((event: Event | null) => void) | undefined,
  jobs: [] as { host: string; text: string }[],
  kicks: [] as string[],
  submitted: [] as { type: string; staffId: string; payload: unknown }[],
  errors: [] as string[],
  refuse: false,
  order: undefined as unknown,
}));

vi.mock("@/native/events", async (original) => ({
  ...(await original<typeof import("@/native/events")>()),
  onAnyEvent: (listener: (event: Event | null) => void) => {
    native.listener = listener;
    return () => {
      native.listener = undefined;
    };
  },
}));

vi.mock("@/native/bindings.gen", () => {
  const ok = (data: unknown = null) => Promise.resolve({ status: "ok", data });
  return {
    commands: {
      getOrder: () => ok(native.order),
      printOps: ({ target, ops }: { target: { host: string }; ops: { op: string; text?: string }[] }) => {
        if (native.refuse)
          return Promise.resolve({
            status: "error",
            error: { kind: "internal", message: "Connection refused" },
          });
        native.jobs.push({ host: target.host, text: ops.map(({ text }) => text ?? "").join("\n") });
        return ok();
      },
      openCashDrawer: ({ actorStaffId }: { actorStaffId: string }) => {
        native.kicks.push(actorStaffId);
        return ok();
      },
      submitCommand: (command: { type: string; staffId: string; payload: unknown }) => {
        native.submitted.push(command);
        return ok({ events: [] });
      },
      imagesExport: () => ok(null),
      listVenueConfig: () => ok([]),
      logWrite: () => ok(),
    },
  };
});

vi.mock("@/ui", () => ({
  toast: { error: (title: string) => native.errors.push(title), success: () => undefined },
  product: { name: "Tessaron POS" },
}));

const receiptPrinter = (id: string, owner: string, host = `${id}.lan`) => ({
  id,
  name: id === "bar" ? "Bar" : `Printer ${id}`,
  transport: "network",
  address: host,
  roles: ["receipt"],
  ownerDeviceId: owner,
});

function venue(settings: Record<string, unknown>, profile: Partial<DeviceProfile> = {}) {
  const texts = Object.entries(settings).map(
    ([key, value]) => [key, JSON.stringify(value)] as [string, string],
  );
  useSettingsStore.setState(new Map(texts), true);
  useDeviceStore.setState({
    profile: { deviceId: "till-1", role: "terminal", training: null, ...profile } as DeviceProfile,
  });
}

const MINUTE = 60_000;
const NOW = Date.parse("2026-08-02T19:42:00Z");
let seq = 0;

function deliver(type: string, payload: object, { ageMs = 0, eventId = `e${++seq}` } = {}) {
  native.listener?.({
    eventId,
    type,
    orderId: "o1",
    payload,
    createdAt: new Date(NOW - ageMs).toISOString(),
  } as Event);
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 20));

const sale = (more: Partial<OrderView> = {}) =>
  ({
    id: "o1",
    orderNumber: 7,
    orderType: "dine_in",
    tableId: "4",
    status: "closed",
    source: "pos",
    openedAt: "2026-08-02T19:00:00Z",
    closedAt: "2026-08-02T19:41:00Z",
    totalMinor: 180,
    paidMinor: 180,
    items: [
      {
        id: "i1",
        name: "Espresso",
        qty: 1,
        unitPriceMinor: 180,
        lineTotalMinor: 180,
        status: "fired",
        measure: null,
        modifiers: [],
      },
    ],
    discounts: [],
    charges: [],
    tenders: [{ method: "card", amountMinor: 180, tipMinor: 0, changeMinor: 0, roundingMinor: 0 }],
    ...more,
  }) as unknown as OrderView;

let stop: () => void;
beforeEach(() => {
  Object.assign(native, { jobs: [], kicks: [], submitted: [], errors: [], refuse: false, order: sale() });
  useSession.setState({ staff: undefined });
  stop = dispatchPrints(() => NOW);
});
afterEach(() => stop());

describe("the receipt of a closed order", () => {
  it("prints once however often the event comes, and not at all from a backlog", async () => {
    venue({ printers: [receiptPrinter("bar", "till-1")] });
    const closed = { closedByStaffId: "ana", closedOnDeviceId: "till-1" };
    deliver("order.closed", closed, { eventId: "same" });
    deliver("order.closed", closed, { eventId: "same" });
    deliver("order.closed", closed, { ageMs: 11 * MINUTE });
    await settled();
    expect(native.jobs).toHaveLength(1);
    expect(native.jobs[0]?.text).toContain("SALES RECEIPT");
    // Nobody is signed in here: the print is recorded in the name of whoever closed the order.
    expect(native.submitted).toMatchObject([
      { type: "receipt.record_print", staffId: "ana", payload: { orderId: "o1", kind: "original" } },
    ]);
  });

  it.each<[string, object, boolean]>([
    ["closed here prints here", { closedOnDeviceId: "till-1" }, true],
    [
      "closed on a terminal with a printer of its own prints there only",
      { closedOnDeviceId: "till-2" },
      false,
    ],
    ["closed on a terminal without one prints here too", { closedOnDeviceId: "till-3" }, true],
    [
      "closed on the master, which has one, prints there only",
      { closedOnDeviceId: "m", closedOnMaster: true },
      false,
    ],
    ["closed on no known device prints here", {}, true],
    [
      "closed here, flagged as the master's, prints here",
      { closedOnDeviceId: "till-1", closedOnMaster: true },
      true,
    ],
  ])("an order %s", async (_, closedOn, prints) => {
    venue({
      printers: [
        receiptPrinter("bar", "till-1"),
        receiptPrinter("b", "till-2"),
        receiptPrinter("c", "master"),
      ],
    });
    deliver("order.closed", { closedByStaffId: "ana", ...closedOn });
    await settled();
    expect(native.jobs.map(({ host }) => host)).toEqual(prints ? ["bar.lan"] : []);
  });

  it("ends with the product's signature unless the venue has switched it off", async () => {
    venue({ printers: [receiptPrinter("bar", "till-1")], receipt: { footerLines: ["See you soon"] } });
    deliver("order.closed", { closedByStaffId: "ana" });
    await settled();
    useSettingsStore.setState((texts) => new Map(texts).set("appearance.signature", "off"), true);
    deliver("order.closed", { closedByStaffId: "ana" });
    await settled();
    const endings = native.jobs.map(({ text }) =>
      text
        .trimEnd()
        .split("\n")
        .slice(-4, -2)
        .map((line) => line.trim()),
    );
    expect(endings).toEqual([
      ["See you soon", "Powered by Tessaron POS"],
      ["", "See you soon"],
    ]);
  });

  it("does not print an order from elsewhere, nor when the venue prints on close no more", async () => {
    venue({ printers: [receiptPrinter("bar", "till-1")] });
    native.order = sale({ source: "platform" });
    deliver("order.closed", { closedByStaffId: "ana" });
    await settled();
    venue({ printers: [receiptPrinter("bar", "till-1")], receipt: { printOnClose: false } });
    native.order = sale();
    deliver("order.closed", { closedByStaffId: "ana" });
    await settled();
    expect(native.jobs).toEqual([]);
  });

  it("names the printer when it is off, records nothing, and goes on with the next event", async () => {
    venue({ printers: [receiptPrinter("bar", "till-1")], drawer: { printerId: "bar" } });
    native.refuse = true;
    deliver("order.closed", { closedByStaffId: "ana" });
    deliver("tender.applied", { method: "cash", appliedByStaffId: "ana" });
    await settled();
    expect(native.errors).toEqual(["Bar: receipt print failed"]);
    expect(native.submitted.map(({ type }) => type)).toEqual(["drawer.record_open"]);
  });
});

describe("the drawer", () => {
  it.each<[string, object, Record<string, unknown>, Partial<DeviceProfile>, boolean]>([
    ["a cash payment opens it", { method: "cash" }, {}, {}, true],
    ["a card payment does not", { method: "card" }, {}, {}, false],
    [
      "a cash payment does not when the venue leaves it out",
      { method: "cash" },
      { kickOn: ["register_open"] },
      {},
      false,
    ],
    ["nothing opens it in training", { method: "cash" }, {}, { training: {} as never }, false],
  ])("%s", async (_, tender, drawer, profile, kicks) => {
    venue({ printers: [receiptPrinter("bar", "till-1")], drawer: { printerId: "bar", ...drawer } }, profile);
    useSession.setState({ staff: { id: "ben" } as never });
    deliver("tender.applied", { appliedByStaffId: "ana", ...tender });
    await settled();
    expect(native.kicks).toEqual(kicks ? ["ben"] : []);
  });

  it("opens for the register only on the device that drives its printer", async () => {
    venue({
      printers: [receiptPrinter("bar", "master")],
      drawer: { printerId: "bar", kickOn: ["register_open"] },
    });
    deliver("register.opened", { openedByStaffId: "ana" });
    await settled();
    venue(
      {
        printers: [receiptPrinter("bar", "master")],
        drawer: { printerId: "bar", kickOn: ["register_open"] },
      },
      { role: "master" },
    );
    deliver("register.opened", { openedByStaffId: "ana" });
    await settled();
    expect(native.kicks).toEqual(["ana"]);
    expect(native.submitted).toMatchObject([
      { type: "drawer.record_open", payload: { trigger: "register_open" } },
    ]);
  });
});

describe("refunds and fired tickets", () => {
  const catchAll = {
    "documents.profiles": [{ id: "terrace", name: "Terrace" }],
    "documents.assign": [{ match: {}, profileId: "terrace" }],
  };

  it.each<[string, Record<string, unknown>, boolean]>([
    ["a refund prints its receipt", {}, true],
    [
      "the venue's own branding decides, whatever profile a rule would give",
      { receipt: { printRefund: false }, ...catchAll },
      false,
    ],
  ])("%s", async (_, settings, prints) => {
    venue({ printers: [receiptPrinter("bar", "till-1")], ...settings });
    deliver("refund.applied", { amountMinor: 180, method: "card", reason: "Cold" });
    await settled();
    expect(native.jobs.map(({ text }) => text.includes("REFUND"))).toEqual(prints ? [true] : []);
  });

  it("names the platform of the tender that the refund gives back", async () => {
    venue({ printers: [receiptPrinter("bar", "till-1")] });
    const platform = (id: string, name: string) => ({
      id,
      method: "platform",
      platform: name,
      amountMinor: 90,
      refundedMinor: 90,
      tipMinor: 0,
      changeMinor: 0,
      roundingMinor: 0,
    });
    native.order = sale({ tenders: [platform("t1", "Glovo"), platform("t2", "Wolt")] as never });
    deliver("refund.applied", {
      originalTenderId: "t2",
      amountMinor: 90,
      method: "platform",
      reason: "Cold",
    });
    await settled();
    expect(native.jobs[0]?.text).toMatch(/Back to Platform \(Wolt\): +0\.90/);
  });

  it("tries the bag slip even when the kitchen's printer refused the ticket", async () => {
    venue({ printers: [receiptPrinter("bar", "till-1")] });
    const occasions: string[] = [];
    vi.spyOn(services.printKitchenTicket, "get").mockReturnValue(() =>
      Promise.reject(new Error("Grill: kitchen ticket failed")),
    );
    vi.spyOn(services.bagSlipOn, "get").mockReturnValue(async (occasion) => {
      occasions.push(occasion);
    });
    deliver("ticket.fired", { station: "grill", orderItemIds: ["i1"] });
    await settled();
    expect(native.errors).toEqual(["Grill: kitchen ticket failed"]);
    expect(occasions).toEqual(["fired"]);
    vi.restoreAllMocks();
  });
});
