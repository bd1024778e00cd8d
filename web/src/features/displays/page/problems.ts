import { MIN_ROTATE_SECONDS } from "@/domain/cameras/wall";
import type { CameraWallSettings, OrderDisplaySettings, PickupBoardSettings } from "../settings";

export interface DisplaysDraft {
  order: OrderDisplaySettings;
  pickup: PickupBoardSettings;
  cameras: CameraWallSettings;
}

/** The keys of what blocks saving. An empty expiry is held as not a number. */
export function displayProblems({ order, pickup, cameras }: DisplaysDraft): string[] {
  const expiry = pickup.readyExpiryMinutes;
  const { rotate, pageSize, rotateSeconds } = cameras;
  return [
    ...(Number.isInteger(expiry) && expiry > 0 ? [] : ["problem_expiry"]),
    ...(order.orderTypes.length > 0 ? [] : ["problem_no_kinds"]),
    ...(rotate && !(Number.isInteger(pageSize) && pageSize > 0) ? ["problem_page_size"] : []),
    ...(rotate && !(rotateSeconds >= MIN_ROTATE_SECONDS) ? ["problem_hold"] : []),
  ];
}
