// What the order-intake page knows besides its draft: whether intake is on, whether this master holds a
// credential, the venue's brands, and what the intake engine has learnt from the bridge.

import { useMemo } from "react";
import { useIsMaster } from "@/domain/device";
import { switchSetting, useSetting, useSettingsStore } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { currentLanguage } from "@/i18n";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { intakeEngine } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import { deviceCredentialStore } from "@/services/order-bridge/device-session";
import { type IntakeDraft, readDraft } from "./draft";
import type { BrandChoice } from "./picks";

export const intakeOn = switchSetting(venueSettings.intakeEnabled);

export const enrolledQuery = {
  key: ["intake", "enrolled"],
  read: async () => (await deviceCredentialStore.load()) !== undefined,
};

/** The draft as stored now. */
export function useStoredDraft(): IntakeDraft {
  const texts = useSettingsStore();
  return useMemo(() => readDraft((key) => texts.get(key)), [texts]);
}

export function useBrandChoices(): BrandChoice[] {
  const brands = useSetting(venue.brands);
  return useMemo(() => {
    const language = currentLanguage();
    return brands.map((brand) => ({ slug: brand.slug, name: brandName(brands, brand.slug, language) }));
  }, [brands]);
}

export interface IntakeFacts {
  isMaster: boolean;
  on: boolean;
  /** Undefined while it is being read. */
  enrolled: boolean | undefined;
  stored: IntakeDraft;
  configured: boolean;
}

export function useIntakeFacts(): IntakeFacts {
  const isMaster = useIsMaster();
  const on = useSetting(intakeOn);
  const stored = useStoredDraft();
  const enrolled = useNative(isMaster ? enrolledQuery : null).data;
  return {
    isMaster,
    on,
    enrolled: isMaster ? enrolled : false,
    stored,
    configured: stored.baseUrl !== "" && stored.venueMap.length > 0,
  };
}

export const useIntakeState = intakeStore.use;

/** After a write that changes what the engine runs on. */
export function restartIntake(): void {
  void intakeEngine.restart();
}
