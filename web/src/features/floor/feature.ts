import { LayoutGrid } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { floor, runsTableService } from "@/domain/floor";
import { fill } from "@/domain/offers";
import { ordering } from "@/domain/orders/settings";
import { getSetting } from "@/domain/settings";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";

function seatsGuests(): boolean {
  return (
    runsTableService() &&
    getSetting(floor.tables).some((table) => table.active) &&
    getSetting(ordering.types).includes("dine_in")
  );
}

const loadPickers = () => import("./live/pickers");

export const feature: Feature = {
  screens: [
    {
      path: "/floor",
      component: lazily(() => import("./live/floor-screen"), "FloorScreen"),
      gate: { module: "floor" },
      navigation: {
        labelKey: "tessaron.floor.title",
        icon: LayoutGrid,
        order: 20,
        gate: { when: seatsGuests },
      },
    },
  ],
  settingsPages: [
    {
      id: "floor",
      group: "venue",
      order: 50,
      icon: LayoutGrid,
      module: "floor",
      layout: "fill",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./editor/floor-page"), "FloorPage"),
      fields: fieldsOf("tessaron.floor", ["enabled", "table_service"]),
    },
  ],
  offers: [
    fill(slots.tablePicker, lazily(loadPickers, "TablePicker"), { gate: { module: "floor" } }),
    fill(slots.bookingTablePicker, lazily(loadPickers, "BookingTablePicker")),
  ],
};
