import { create } from "zustand";
import { useWordingLanguages } from "@/parts/email/languages";

/** The language chosen on the wording tab, which the test send is written in too. */
const useChosen = create<{ language?: string }>(() => ({}));

/** The venue's languages as wording keeps them, and the one chosen: the base language until one is. */
export function useWordingLanguage() {
  const codes = useWordingLanguages();
  const chosen = useChosen((state) => state.language);
  const language = chosen && codes.includes(chosen) ? chosen : (codes[0] ?? "en");
  return [language, (next: string) => useChosen.setState({ language: next }), codes] as const;
}
