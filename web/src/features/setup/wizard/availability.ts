import { isPaired } from "@/domain/backoffice/connection";
import type { FirstRunAvailability } from "@/domain/first-run";
import { getSetting } from "@/domain/settings";
import { staffQuery } from "@/domain/staff";
import { venue } from "@/domain/venue/settings";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { getItem, setItem } from "@/native/store";

const DISMISSAL_KEY = "first_run_dismissal";

type Dismissal = "answered" | "declined";

const firstRunDismissal = () => getItem<Dismissal>(DISMISSAL_KEY);

export const dismissFirstRun = (dismissal: Dismissal) => setItem(DISMISSAL_KEY, dismissal);

async function hasTakenOrders(): Promise<boolean> {
  return (await unwrap(commands.searchOrders({ openOnly: false }))).rows.length > 0;
}

export async function isPastFirstRun(): Promise<boolean> {
  return Boolean(await firstRunDismissal()) || (await hasTakenOrders());
}

/** The wizard opens by itself only on a venue that nobody has touched, and never for one that trades. */
export async function firstRunAvailability(): Promise<FirstRunAvailability> {
  const dismissal = await firstRunDismissal();
  if (dismissal === "answered" || (await isPaired())) return "done";

  const isNamed = getSetting(venue.name) !== "";
  const isStaffed = (await staffQuery.read()).length > 0;
  if ((isNamed && isStaffed) || (await hasTakenOrders())) return "done";
  return dismissal || isNamed || isStaffed ? "offer" : "run";
}
