import { LayoutGrid } from "lucide-react";
import { type Feature, masterPage, navigation, screen } from "@/domain/feature";
import { floor, runsTableService } from "@/domain/floor";
import { isModuleOn } from "@/domain/modules";
import { ordering } from "@/domain/orders/settings";
import { can } from "@/domain/session";
import { getSetting } from "@/domain/settings";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { cameraPlacements } from "./plan/plan";

function seatsGuests(): boolean {
  return (
    runsTableService() &&
    getSetting(floor.tables).some((table) => table.active) &&
    getSetting(ordering.types).includes("dine_in")
  );
}

/** The plan is a map of the venue's cameras to whoever may watch them. */
function mapsCameras(): boolean {
  return isModuleOn("cameras") && can("cameras.read") && getSetting(cameraPlacements).length > 0;
}

const loadPickers = () => import("./live/pickers");
const FloorScreen = lazily(() => import("./live/floor-screen"), "FloorScreen");
const FloorPage = lazily(() => import("./editor/floor-page"), "FloorPage");

export const feature: Feature = {
  screens: [
    screen(
      "/floor",
      FloorScreen,
      navigation("tessaron.floor.title", LayoutGrid, 20, {
        gate: { when: () => seatsGuests() || mapsCameras() },
      }),
      { module: "floor" },
    ),
  ],
  settingsPages: [
    masterPage("floor", "venue", 50, LayoutGrid, FloorPage, "venue.write", {
      module: "floor",
      layout: "fill",
      fields: fieldsOf("tessaron.floor", ["enabled", "table_service"]),
    }),
  ],
  offers: [
    fillLazily(slots.tablePicker, loadPickers, "TablePicker", { gate: { module: "floor" } }),
    fillLazily(slots.bookingTablePicker, loadPickers, "BookingTablePicker"),
  ],
};
