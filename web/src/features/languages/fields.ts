import { fieldsOf } from "@/domain/settings-page";

export const LANGUAGES_FIELDS = {
  setup: fieldsOf("tessaron.languages", ["base", "others"]),
  translations: fieldsOf("tessaron.languages", ["tab_translations"]),
};
