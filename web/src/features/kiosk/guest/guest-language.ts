// The screens speak the guest's language once they chose one, and the device's own again between guests.

import { useEffect } from "react";
import { applyLanguage, interfaceLanguageOf } from "@/i18n";
import { useGuest } from "./guest-store";

/**
 * `own` is the language the screens return to (none leaves the language alone); `staffPresent` gives staff that
 * language while they work. A kiosk that speaks `onlyGuestLanguage` alone to its guests speaks it between them
 * too, so that its first screen is not in the staff's language and the next in the guests'.
 */
export function useGuestLanguage(own: string | undefined, staffPresent = false, onlyGuestLanguage?: string) {
  const language = useGuest((guest) => guest.language) ?? onlyGuestLanguage;
  useEffect(() => {
    if (own === undefined) return;
    const guestLanguage = !staffPresent && language ? interfaceLanguageOf(language) : undefined;
    void applyLanguage(guestLanguage ?? own);
  }, [language, own, staffPresent]);
}
