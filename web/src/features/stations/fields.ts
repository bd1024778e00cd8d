const field = (key: string) => ({ labelKey: `tessaron.stations.${key}` });

/** The fields of each tab, for the settings search. */
export const STATIONS_FIELDS = {
  stations: ["enable", "add_station"].map(field),
  routing: ["routing_rules"].map(field),
  screens: ["amber_after", "red_after", "bump_undo", "decision_owner"].map(field),
};
