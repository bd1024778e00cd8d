import { expect, it, vi } from "vitest";
import type { BridgeHttpRequest } from "./bridge-http";
import { DeviceSession, deviceCredentialStore } from "./device-session";

const stored = vi.hoisted(() => ({ refuse: "" as string, value: undefined as unknown }));

vi.mock("@/native/bindings.gen", () => ({
  commands: {
    storeSet: ({ value }: { value: unknown }) => {
      if (stored.refuse)
        return Promise.resolve({ status: "error", error: { kind: "internal", message: stored.refuse } });
      stored.value = value;
      return Promise.resolve({ status: "ok", data: null });
    },
    storeGet: () => Promise.resolve({ status: "ok", data: stored.value ?? null }),
  },
}));

const enrollment = async (_: BridgeHttpRequest) => ({
  status: 200,
  headers: {},
  body: JSON.stringify({ deviceId: "dev-1", deviceSecret: "sec-1", venues: [{ venueId: "v1" }] }),
});

it("fails an enrollment whose credential the device could not keep, and keeps one it could", async () => {
  const session = new DeviceSession("http://127.0.0.1:1", deviceCredentialStore, { transport: enrollment });
  stored.refuse = "the secret store is locked";
  await expect(session.enroll("enr_1", "tessaron-master")).rejects.toThrow("the secret store is locked");
  expect(await deviceCredentialStore.load()).toBeUndefined();

  stored.refuse = "";
  await expect(session.enroll("enr_2", "tessaron-master")).resolves.toMatchObject({ deviceId: "dev-1" });
  expect(await deviceCredentialStore.load()).toEqual({ deviceId: "dev-1", deviceSecret: "sec-1" });
});
