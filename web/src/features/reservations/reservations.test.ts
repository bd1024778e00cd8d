import { describe, expect, it } from "vitest";
import { dates } from "@/domain/dates";
import { useSettingsStore } from "@/domain/settings";
import type {
  CustomerView,
  ReservationFields,
  ReservationStatus,
  ReservationView,
} from "@/native/bindings.gen";
import { clashingClaims } from "./clashes";
import { type BookingDraft, fieldsOf, isComplete, newDraft } from "./draft";
import { phoneOwner, phoneSearchText } from "./phone-match";
import { claimText, type Places } from "./places";
import { wholeMinutesOr } from "./settings/minutes";
import { reservationFacts } from "./slip";
import { daySpan, lanesOf, stack, tappedMinute } from "./timeline";

const table = (id: string, zone?: string) => ({ id, name: id, zone, seats: 4, active: true });
const PLACES: Places = {
  zones: [
    { id: "hall", name: "Hall" },
    { id: "terrace", name: "Terrace" },
  ],
  tables: [table("1", "hall"), table("2", "hall"), table("11", "terrace"), table("9", "gone")],
  staff: [
    {
      id: "s1",
      name: "Will",
      role: "waiter",
      active: true,
      hasPin: true,
      source: "local",
      avatarUrl: null,
      lastActiveAt: null,
    },
  ],
};
const onTable = (id: string) => ({ resourceKind: "table", resourceId: id });

function booking(
  fields: Partial<ReservationFields>,
  status: ReservationStatus = "booked",
  reservationId = "r",
): ReservationView {
  return {
    reservationId,
    status,
    createdAt: "",
    updatedAt: "",
    fields: { partyName: "P", startsAt: "2026-03-14T19:00", durationMin: 90, ...fields },
  };
}

const draft = (change: Partial<BookingDraft>) => ({
  ...newDraft({ date: "2026-03-14", durationMin: 90 }),
  partyName: "Ana",
  ...change,
});

describe("the booking dialog", () => {
  it.each<[string, Partial<BookingDraft>, boolean]>([
    ["a name, a date, a time and a duration", {}, true],
    ["a blank name", { partyName: "  " }, false],
    ["the time 24:00", { time: "24:00" }, false],
    ["a duration of 0", { durationMin: "0" }, false],
    ["a duration that is not whole", { durationMin: "1.5" }, false],
  ])("with %s can be saved: %s", (_, change, ready) => {
    expect(isComplete(draft(change))).toBe(ready);
  });

  it("sends what says something, trimmed, and leaves out a blank party size and a deposit of 0", () => {
    expect(fieldsOf(draft({ partyName: " Ana ", phone: " ", note: " window ", depositMinor: 0 }))).toEqual({
      partyName: "Ana",
      startsAt: "2026-03-14T19:00",
      durationMin: 90,
      note: "window",
    });
    expect(
      fieldsOf(draft({ partySize: "4", depositMinor: 2000, depositNote: "cash", resources: [onTable("1")] })),
    ).toMatchObject({ partySize: 4, depositMinor: 2000, depositNote: "cash", resources: [onTable("1")] });
  });
});

describe("the overlap warning", () => {
  const mine = { startsAt: "2026-03-14T20:00", durationMin: 60, resources: [onTable("1"), onTable("2")] };

  it("names the claims that another booked or seated booking holds meanwhile", () => {
    const others = [
      booking({ resources: [onTable("1")] }, "seated", "a"),
      booking({ resources: [onTable("2")] }, "cancelled", "b"),
      booking({ startsAt: "2026-03-14T21:00", resources: [onTable("2")] }, "booked", "c"),
    ];
    expect(clashingClaims(mine, others)).toEqual([onTable("1")]);
  });

  it("leaves out the booking itself, and sees one of the evening before that runs past midnight", () => {
    const late = { startsAt: "2026-03-15T00:30", durationMin: 30, resources: [onTable("1")] };
    const others = [
      booking({ startsAt: "2026-03-14T23:30", durationMin: 90, resources: [onTable("1")] }, "booked", "eve"),
    ];
    expect(clashingClaims(late, others)).toEqual([onTable("1")]);
    expect(clashingClaims(late, others, "eve")).toEqual([]);
  });
});

describe("matching a phone number", () => {
  const customer = (customerId: string, phone?: string) =>
    ({ customerId, fields: { kind: "individual", displayName: customerId, phone } }) as CustomerView;

  it("links the one customer whose number ends with the typed one, or whose number the typed one ends with", () => {
    const registry = [customer("ana", "+351 912 345 678"), customer("rui", "218 000 111"), customer("none")];
    expect(phoneOwner("912 345 678", registry)?.customerId).toBe("ana");
    expect(phoneOwner("00351 218 000 111", registry)?.customerId).toBe("rui");
    expect(phoneOwner("345 678", registry)).toBeUndefined();
    expect(phoneOwner("912 345 678", [...registry, customer("twin", "912345678")])).toBeUndefined();
    expect(phoneSearchText("+351 912 345 678")).toBe("2345678");
  });
});

describe("the timeline", () => {
  const hours = [{ day: 5, open: "12:00", close: "22:00" }];
  const saturday = "2026-03-14";

  it.each<[string, ReservationView[], typeof hours, { start: number; end: number }]>([
    ["an hour either side of the opening hours", [], hours, { start: 660, end: 1380 }],
    [
      "widened to a booking, in whole hours",
      [booking({ startsAt: `${saturday}T09:40` })],
      hours,
      { start: 540, end: 1380 },
    ],
    [
      "a closing not after the opening running to midnight",
      [],
      [{ day: 5, open: "18:00", close: "02:00" }],
      { start: 1020, end: 1440 },
    ],
    [
      "the whole day on a day without hours",
      [],
      [{ day: 1, open: "12:00", close: "22:00" }],
      { start: 0, end: 1440 },
    ],
  ])("spans %s", (_, bookings, ranges, span) => {
    expect(daySpan(saturday, ranges, bookings)).toEqual(span);
  });

  it("has a lane per table with its zone, per person, per stray claim, and one for the unassigned", () => {
    const stray = booking({ resources: [onTable("gone-table")] });
    expect(lanesOf([stray], PLACES, ["table", "staff"]).map((lane) => lane.label ?? lane.key)).toEqual([
      "1 · Hall",
      "2 · Hall",
      "11 · Terrace",
      "9",
      "Will",
      "gone-table",
      "unassigned",
    ]);
  });

  it("stacks overlapping bookings into rows and taps to the nearest slot inside the span", () => {
    const { placed, rows } = stack([
      booking({ startsAt: `${saturday}T19:00` }, "booked", "a"),
      booking({ startsAt: `${saturday}T20:00` }, "booked", "b"),
      booking({ startsAt: `${saturday}T20:30` }, "booked", "c"),
    ]);
    expect(placed.map(({ booking: { reservationId }, row }) => [reservationId, row])).toEqual([
      ["a", 0],
      ["b", 1],
      ["c", 0],
    ]);
    expect(rows).toBe(2);
    const span = { start: 660, end: 1380 };
    expect(tappedMinute(2 * 67, span, 15)).toBe(720);
    expect(tappedMinute(-40, span, 15)).toBe(660);
    expect(tappedMinute(2 * 800, span, 15)).toBe(1365);
  });
});

it("names the claims by zone, then the tables of no zone, then the people", () => {
  const claims = [
    onTable("11"),
    onTable("2"),
    { resourceKind: "staff", resourceId: "s1" },
    onTable("1"),
    onTable("9"),
  ];
  expect(claimText(claims, PLACES)).toBe("Hall: 2, 1 · Terrace: 11 · 9 · Will");
});

it.each([
  [null, 90],
  [0, 90],
  [2.5, 90],
  [45, 45],
])("stores %s minutes as %s", (typed, stored) => {
  expect(wholeMinutesOr(typed, 90)).toBe(stored);
});

it("hands the receipt printer the booking at its own wall-clock time, without what it does not say", () => {
  const facts = reservationFacts(
    { partyName: "Zoë", startsAt: "2026-08-07T20:30", durationMin: 90, phone: "", note: "Window" },
    "T4, T5",
  );
  expect(facts).toMatchObject({ party: "Zoë", durationMinutes: 90, places: ["T4, T5"], note: "Window" });
  expect([facts.startsAt.getDate(), facts.startsAt.getHours(), facts.startsAt.getMinutes()]).toEqual([
    7, 20, 30,
  ]);
  expect(facts.phone).toBeUndefined();
  expect(facts.deposit).toBeUndefined();
});

it("hands it the start at the venue's wall-clock time, whatever this device's zone", () => {
  useSettingsStore.setState(new Map([["venue.timezone", "Asia/Tbilisi"]]), true);
  const { startsAt } = reservationFacts(
    { partyName: "Zoë", startsAt: "2026-12-31T23:30", durationMin: 90 },
    "",
  );
  expect(startsAt.toISOString()).toBe("2026-12-31T19:30:00.000Z");
  expect(dates().wallClock(startsAt)).toMatchObject({ date: "2026-12-31", time: "23:30" });
  useSettingsStore.setState(new Map(), true);
});
