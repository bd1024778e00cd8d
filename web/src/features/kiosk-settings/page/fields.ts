const field = (key: string) => ({ labelKey: `tessaron.kiosk_settings.${key}` });

/** The fields of each tab, for the settings search. */
export const KIOSK_FIELDS = {
  general: ["order_kinds", "send_at_confirm", "max_open_unpaid", "hours"].map(field),
  menu: ["collections", "hidden", "featured", "suggestions"].map(field),
  look: [
    "display_scale",
    "screensaver",
    "skins",
    "idle_image",
    "tile_size",
    "first_language",
    "attract_text",
  ].map(field),
  payment: ["payment"].map(field),
  kiosks: ["kiosks", "code"].map(field),
};
