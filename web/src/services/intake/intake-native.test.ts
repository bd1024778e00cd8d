import { expect, it, vi } from "vitest";
import { venueSettings } from "@/native/settings.gen";
import { nativeIntake } from "./intake-native";

const native = vi.hoisted(() => ({ unreadable: false, stored: null as string | null }));

vi.mock("@/native/bindings.gen", () => ({
  commands: {
    getVenueConfig: () =>
      Promise.resolve(
        native.unreadable
          ? { status: "error", error: { kind: "internal", message: "database is locked" } }
          : { status: "ok", data: native.stored },
      ),
  },
}));

it("reads a setting's text, none when it is absent, and throws when it cannot be read", async () => {
  native.stored = '{"v1::wolt":"store"}';
  await expect(nativeIntake.setting(venueSettings.intakeListingTypes)).resolves.toBe('{"v1::wolt":"store"}');
  native.stored = null;
  await expect(nativeIntake.setting(venueSettings.intakeListingTypes)).resolves.toBeUndefined();

  native.unreadable = true;
  await expect(nativeIntake.setting(venueSettings.intakeListingTypes)).rejects.toThrow("database is locked");
});
