// The plural forms that counts pick in the languages whose rules are the hardest, as the tests hold each
// language's catalogue and each engine that runs the screens to them.

export const COUNTS = [0, 1, 2, 3, 5, 11, 21, 22, 101] as const;

/** The form of each of `COUNTS`, by the catalog tag of the language (which the counting goes by). */
export const FORMS_OF_COUNTS: Record<string, string[]> = {
  "ru-RU": ["many", "one", "few", "few", "many", "many", "one", "few", "one"],
  "pl-PL": ["many", "one", "few", "few", "many", "many", "many", "few", "many"],
  "cs-CZ": ["other", "one", "few", "few", "other", "other", "other", "other", "other"],
  "sl-SI": ["other", "one", "two", "few", "other", "other", "other", "other", "one"],
  "ar-AE": ["zero", "one", "two", "few", "few", "many", "many", "many", "other"],
  "he-IL": ["other", "one", "two", "other", "other", "other", "other", "other", "other"],
  // Portugal's, not Brazil's, where 0 takes the singular.
  "pt-PT": ["other", "one", "other", "other", "other", "other", "other", "other", "other"],
};
