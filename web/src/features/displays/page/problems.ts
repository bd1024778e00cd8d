import type { OrderDisplaySettings, PickupBoardSettings } from "../settings";

export interface DisplaysDraft {
  order: OrderDisplaySettings;
  pickup: PickupBoardSettings;
}

/** The keys of what blocks saving. An empty expiry is held as not a number. */
export function displayProblems({ order, pickup }: DisplaysDraft): string[] {
  const expiry = pickup.readyExpiryMinutes;
  return [
    ...(Number.isInteger(expiry) && expiry > 0 ? [] : ["problem_expiry"]),
    ...(order.orderTypes.length > 0 ? [] : ["problem_no_kinds"]),
  ];
}
