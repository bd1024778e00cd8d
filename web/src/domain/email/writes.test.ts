import { expect, it, vi } from "vitest";
import { venueSettings } from "@/native/settings.gen";
import { useSettingsStore } from "../settings";
import { type SmtpTransport, senderWrites, transportWrites } from "./settings";

const native = vi.hoisted(() => ({
  stored: [] as [string, string][],
  written: [] as string[],
  held: [] as (() => void)[],
}));

// Each write is answered only when the test lets it go, as a busy master would.
vi.mock("@/native/bindings.gen", () => {
  const ok = (data: unknown = null) => Promise.resolve({ status: "ok", data });
  return {
    commands: {
      listVenueConfig: () => ok(native.stored),
      setVenueConfig: (entries: [string, string][]) => {
        native.written.push(entries[0]?.[1] ?? "");
        native.stored = entries;
        return new Promise((resolve) => native.held.push(() => resolve({ status: "ok", data: null })));
      },
    },
  };
});

const key = venueSettings.emailTransport.key;
const shown: SmtpTransport = {
  kind: "smtp",
  host: "mail.example",
  port: 25,
  security: "none",
  username: "till",
};

it("a field left before the encryption chosen came back keeps that choice", async () => {
  native.stored = [[key, JSON.stringify(shown)]];
  useSettingsStore.setState(new Map(native.stored), true);
  const write = transportWrites(async (act) => {
    await act();
    return true;
  });

  // STARTTLS is chosen, and the port typed and left while the page still shows None.
  const chosen = write(shown, { ...shown, security: "starttls", port: 587 });
  const typed = write(shown, { ...shown, port: 2525 });
  for (const _ of ["chosen", "typed"]) {
    await vi.waitFor(() => expect(native.held.length).toBeGreaterThan(0));
    native.held.shift()?.();
  }

  expect(await Promise.all([chosen, typed])).toEqual([true, true]);
  expect(native.written.map((text) => JSON.parse(text))).toEqual([
    { ...shown, security: "starttls", port: 587 },
    { ...shown, security: "starttls", port: 2525 },
  ]);
});

it("the from address left before the from name came back keeps the name", async () => {
  const sender = venueSettings.emailSender.key;
  native.stored = [[sender, JSON.stringify({ fromName: "", fromAddress: "" })]];
  native.written = [];
  useSettingsStore.setState(new Map(native.stored), true);
  const commit = senderWrites(async (act) => {
    await act();
    return true;
  });

  const named = commit("fromName", "Café Aurora");
  const addressed = commit("fromAddress", "till@cafe.example");
  for (const _ of ["named", "addressed"]) {
    await vi.waitFor(() => expect(native.held.length).toBeGreaterThan(0));
    native.held.shift()?.();
  }

  expect(await Promise.all([named, addressed])).toEqual([true, true]);
  expect(JSON.parse(native.written.at(-1) ?? "")).toEqual({
    fromName: "Café Aurora",
    fromAddress: "till@cafe.example",
  });
});
