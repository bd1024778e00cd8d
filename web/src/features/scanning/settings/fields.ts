import { fieldsOf } from "@/domain/settings-page";

const fields = (...keys: string[]) => fieldsOf("tessaron.scanning_settings", keys);

export const SCANNING_FIELDS = {
  scanner: fields("enabled", "connection", "terminator", "pause", "port", "speed"),
  accepts: fields(
    "recognizers",
    "confirm",
    "sources",
    "host",
    "layout",
    "decimals",
    "test_label",
    "price_wins",
  ),
  bench: fields("capture", "paste"),
};

export const SCALE_FIELDS = fieldsOf("tessaron.scale", ["enabled", "device"]);
