import { beforeEach, expect, it, vi } from "vitest";
import type { DeviceView, StaffView } from "@/native/bindings.gen";
import { actsAs, doorFailureText, isAnyAssistantConnected } from "./door";
import { clientConfiguration, pairingRequest } from "./steps";
import { toolsOpenedBy } from "./tools";

const listDevices = vi.fn();
vi.mock("@/native/bindings.gen", () => ({ commands: { listDevices: () => listDevices() } }));
vi.mock("@/native/log", () => ({ logger: { warn: vi.fn() } }));

const device = (changes: Partial<DeviceView>): DeviceView => ({
  id: "d1",
  name: "Analyst",
  role: "agent",
  active: true,
  lastSeenAt: null,
  appVersion: "1.0",
  platform: null,
  actorStaffId: "s1",
  model: null,
  lastAction: null,
  ...changes,
});

const person = (id: string, active: boolean) => ({ id, name: `Person ${id}`, active }) as StaffView;

beforeEach(() => listDevices.mockReset());

it.each([
  [[], ["venue_facts"]],
  [["sales.read"], ["venue_facts", "orders_list", "orders_search", "order_get", "order_events"]],
  [
    ["staff.read", "devices.write"],
    ["venue_facts", "staff_list"],
  ],
  [["catalog.write"], ["venue_facts", "catalog"]],
] as const)("a person holding %j opens %j, in the order an assistant is offered them", (held, tools) => {
  expect(toolsOpenedBy(held)).toEqual(tools);
});

it("opens all 21 tools, the event log among the reports, to a person holding all four permissions", () => {
  const all = toolsOpenedBy(["reports.read", "sales.read", "staff.read", "catalog.write"]);
  expect(all).toHaveLength(21);
  expect(all.slice(0, 2)).toEqual(["venue_facts", "report_days"]);
  expect(all.at(-1)).toBe("catalog");
  expect(toolsOpenedBy(["reports.read"])).toHaveLength(15);
  expect(toolsOpenedBy(["reports.read"])).toContain("event_log");
});

it("acts as an active person of the roster only", () => {
  const roster = [person("s1", true), person("s2", false)];
  expect(actsAs(device({ actorStaffId: "s1" }), roster)?.name).toBe("Person s1");
  expect(actsAs(device({ actorStaffId: "s2" }), roster)).toBeUndefined();
  expect(actsAs(device({ actorStaffId: "gone" }), roster)).toBeUndefined();
  expect(actsAs(device({ actorStaffId: null }), roster)).toBeUndefined();
  expect(actsAs(device({ actorStaffId: undefined }), roster)).toBeUndefined();
});

it("fills both steps with the live port, and pairs as an assistant with the code on screen", () => {
  const [first, , body = ""] = pairingRequest(7411, "004213").split("\n");
  expect(first).toBe("curl -X POST http://127.0.0.1:7411/v1/pair \\");
  expect(JSON.parse(body.trim().slice(4, -1))).toEqual({
    code: "004213",
    deviceName: "Assistant",
    role: "agent",
    appVersion: "1.0",
  });
  const server = JSON.parse(clientConfiguration(7411, "/v1/mcp")).mcpServers.tessaron;
  expect(server).toEqual({
    type: "http",
    url: "http://127.0.0.1:7411/v1/mcp",
    headers: { Authorization: "Bearer <deviceToken>" },
  });
});

it("is configured while an assistant that may still connect is listed, and unknown while none can be read", async () => {
  const answer = (devices: DeviceView[]) =>
    listDevices.mockResolvedValueOnce({ status: "ok", data: devices });
  answer([device({ active: false }), device({ id: "t", role: "terminal" })]);
  await expect(isAnyAssistantConnected()).resolves.toBe(false);
  answer([device({ active: false }), device({ id: "d2" })]);
  await expect(isAnyAssistantConnected()).resolves.toBe(true);
  listDevices.mockResolvedValueOnce({ status: "error", error: { kind: "internal", message: "disk" } });
  await expect(isAnyAssistantConnected()).rejects.toThrow("devices unreadable");
});

it.each([
  [
    "could not listen on port 7356: Address already in use (os error 98)",
    "Port 7356 of this computer is taken by another program. Close that program or restart the computer, then try again.",
  ],
  [
    "could not listen on port 7356: Permission denied (os error 13)",
    "The door could not be opened on port 7356 of this computer. Restart the computer, then try again.",
  ],
  ["something else entirely", "The door could not be opened on this computer."],
])("says why the door did not open: %s", (error, shown) => {
  expect(doorFailureText(error)).toBe(shown);
});
