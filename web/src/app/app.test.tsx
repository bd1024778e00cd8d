import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import type { DeviceRole } from "@/domain/device";
import { useDeviceStore } from "@/domain/device";
import { App } from "./app";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
const mounted = vi.hoisted(() => ({ services: [] as (string[] | undefined)[] }));
vi.mock("./boot", () => ({ useBoot: () => ({ step: "ready" }) }));
vi.mock("./till", () => ({ Till: () => null }));
vi.mock("./background", () => ({
  BackgroundServices: ({ only }: { only?: string[] }) => {
    mounted.services.push(only);
    return null;
  },
}));

async function servicesOf(role: DeviceRole): Promise<(string[] | undefined)[]> {
  mounted.services = [];
  useDeviceStore.setState({
    profile: { role } as ReturnType<typeof useDeviceStore.getState>["profile"],
    link: "live",
  });
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () => root.render(<App />));
  act(() => root.unmount());
  container.remove();
  return mounted.services;
}

// The link's service is what tells a device that stopped at its newer master's event, and what looks for the
// update then; a guest-facing device needs it as much as a till.
it.each<DeviceRole>(["display", "kiosk", "kds"])(
  "a %s follows its link to the master and its updates",
  async (role) => {
    const [only] = await servicesOf(role);
    expect(only).toEqual(expect.arrayContaining(["lan", "update"]));
  },
);
