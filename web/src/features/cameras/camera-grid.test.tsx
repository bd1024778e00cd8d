import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import type { CameraEntry } from "@/domain/cameras/settings";
import { LateObserver } from "@/ui/testing/late-observer";
import { CameraGrid } from "./camera-grid";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return {
    ...real,
    commands: { ...real.commands, cameraFrame: vi.fn(async () => ({ status: "ok", data: null })) },
  };
});

vi.stubGlobal("ResizeObserver", LateObserver);

let area = { width: 1200, height: 700 };
const door: CameraEntry = {
  id: "cam_door",
  providerId: "cp_door",
  externalId: "door",
  name: "Door",
  quality: "low",
};

beforeEach(() => {
  area = { width: 1200, height: 700 };
  LateObserver.all = [];
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => area.width);
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(() => area.height);
});

let unmount = () => {};
afterEach(() => {
  unmount();
  vi.restoreAllMocks();
  document.body.replaceChildren();
});

function draw() {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() =>
    root.render(
      <CameraGrid
        cameras={[door]}
        online={new Map()}
        marks={new Map()}
        overlay={false}
        showNames
        onOpen={() => {}}
      />,
    ),
  );
  unmount = () => act(() => root.unmount());
  const grid = document.querySelector<HTMLElement>(".grid");
  return () => ({ columns: grid?.style.gridTemplateColumns, rows: grid?.style.gridTemplateRows });
}

it("lays its tiles out at their own size before its observer first reports, and follows the area after", () => {
  const tracks = draw();
  // A 16:9 tile as wide as the area, not one that fills the area until the observer comes round to it.
  expect(tracks()).toEqual({ columns: "repeat(1, 1200px)", rows: "repeat(1, 675px)" });

  area = { width: 800, height: 700 };
  act(() => {
    for (const observer of LateObserver.all) observer.report();
  });
  expect(tracks()).toEqual({ columns: "repeat(1, 800px)", rows: "repeat(1, 450px)" });
});
