const field = (key: string) => ({ labelKey: `tessaron.displays.${key}` });

/** The fields of each tab, for the settings search. */
export const DISPLAYS_FIELDS = {
  order: ["idle_text", "show_logo", "thanks_text", "show_modifiers", "order_kinds"].map(field),
  pickup: ["ready_expiry"].map(field),
  cameras: ["wall_show_names", "wall_overlay", "wall_rotate", "wall_page_size", "wall_hold"].map(field),
};
