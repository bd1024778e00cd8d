// A JSON object read from outside, before anything is known of its fields.

export type Fields = Record<string, unknown>;

/** Whether the value is an object with fields of its own: no null, and no array. */
export function isFields(value: unknown): value is Fields {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
