import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { LateObserver } from "@/ui/testing/late-observer";
import { Tabs } from "./tabs";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

vi.stubGlobal("ResizeObserver", LateObserver);

const TAB = 100;
const CHEVRON = 40;
const NAMES = ["a", "b", "c", "d", "e", "f"] as const;

/**
 * A row laid out as a browser would: six tabs of 100 px in a window `width` wide, less a chevron's 40 px at
 * each end that shows one and a `squeeze` from inside the frame, and a scroll offset that the browser keeps
 * within what the row can scroll.
 */
const layout = { width: 390, offset: 0, squeeze: 0 };
const listOf = (node: Element) => node.closest<HTMLElement>("[role=tablist]");
function chevrons(list: Element) {
  const before = list.previousElementSibling?.tagName === "BUTTON" ? 1 : 0;
  const after = list.nextElementSibling?.tagName === "BUTTON" ? 1 : 0;
  return { before, after };
}
function listWidth(list: Element) {
  const { before, after } = chevrons(list);
  return layout.width - CHEVRON * (before + after) - layout.squeeze;
}
const room = (list: Element) => Math.max(0, NAMES.length * TAB - listWidth(list));
const offsetOf = (list: Element) => {
  layout.offset = Math.min(Math.max(layout.offset, 0), room(list));
  return layout.offset;
};

beforeEach(() => {
  layout.width = 390;
  layout.offset = 0;
  layout.squeeze = 0;
  LateObserver.all = [];
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(function (this: Element) {
    return this.getAttribute("role") === "tablist" ? listWidth(this) : layout.width;
  });
  vi.spyOn(HTMLElement.prototype, "scrollWidth", "get").mockImplementation(function (this: Element) {
    return this.getAttribute("role") === "tablist" ? Math.max(NAMES.length * TAB, listWidth(this)) : 0;
  });
  vi.spyOn(HTMLElement.prototype, "scrollLeft", "get").mockImplementation(function (this: Element) {
    return this.getAttribute("role") === "tablist" ? offsetOf(this) : 0;
  });
  vi.spyOn(HTMLElement.prototype, "scrollLeft", "set").mockImplementation(function (this: Element, left) {
    layout.offset = left;
    offsetOf(this);
  });
  vi.spyOn(HTMLElement.prototype, "scrollTo").mockImplementation(function (this: Element, to) {
    this.scrollLeft = (to as ScrollToOptions).left ?? 0;
  });
  vi.spyOn(HTMLElement.prototype, "scrollBy").mockImplementation(function (this: Element, by) {
    this.scrollLeft += (by as ScrollToOptions).left ?? 0;
  });
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    const list = listOf(this);
    if (!list) return new DOMRect(0, 0, layout.width, 44);
    const start = chevrons(list).before * CHEVRON;
    if (this === list) return new DOMRect(start, 0, listWidth(list), 44);
    const index = [...list.children].indexOf(this.closest("[role=tab]") as Element);
    return new DOMRect(start + index * TAB - offsetOf(list), 0, TAB, 44);
  });
});

let unmount = () => {};
afterEach(() => {
  unmount();
  vi.restoreAllMocks();
  document.body.replaceChildren();
});

function draw(chosen: (typeof NAMES)[number]) {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() =>
    root.render(
      <Tabs
        aria-label="Sections"
        tabs={NAMES.map((name) => ({ value: name, label: name }))}
        value={chosen}
        onChange={() => {}}
      />,
    ),
  );
  unmount = () => act(() => root.unmount());
  const list = document.querySelector<HTMLElement>("[role=tablist]") as HTMLElement;
  const tab = list.querySelector<HTMLElement>("[aria-selected=true]") as HTMLElement;
  return {
    list,
    /** Whether the chosen tab shows whole within its row. */
    inSight() {
      const [box, within] = [tab.getBoundingClientRect(), list.getBoundingClientRect()];
      return box.left >= within.left - 1 && box.right <= within.right + 1;
    },
  };
}

/** Lets the observers report, again while a chevron that came or went changes the row's width. */
function settle(list: HTMLElement) {
  for (let round = 0; round < 3; round++)
    act(() => {
      list.dispatchEvent(new Event("scroll"));
      for (const observer of LateObserver.all) observer.report();
    });
}

it("keeps the chosen tab in sight when the page opens on it and whenever the window's width changes", () => {
  const row = draw("f");
  settle(row.list);
  expect(row.inSight()).toBe(true);
  // Widened until every tab fits, the browser takes the row back to its start by itself.
  for (const width of [1366, 390, 1366, 300, 390]) {
    layout.width = width;
    settle(row.list);
    expect({ width, inSight: row.inSight() }).toEqual({ width, inSight: true });
  }
});

it("leaves the row where someone scrolled it while its width stays, and brings the chosen tab back once it changes", () => {
  const row = draw("f");
  settle(row.list);
  act(() => {
    row.list.dispatchEvent(new Event("touchstart", { bubbles: true }));
    row.list.scrollLeft = 0;
  });
  settle(row.list);
  // Also when the window is resized and the row keeps its width, as a phone's browser hides its address bar.
  act(() => {
    window.dispatchEvent(new Event("resize"));
  });
  settle(row.list);
  expect(row.list.scrollLeft).toBe(0);
  expect(row.inSight()).toBe(false);

  layout.width = 420;
  settle(row.list);
  expect(row.inSight()).toBe(true);
});

it("keeps the chosen tab in sight when the row widens inside its frame and narrows again", () => {
  const row = draw("f");
  settle(row.list);
  // Wider, the row can no longer scroll as far, and the browser takes it back by itself; narrower again, the
  // chosen tab would stand beyond its end.
  for (const squeeze of [-30, 0]) {
    layout.squeeze = squeeze;
    settle(row.list);
    expect({ squeeze, inSight: row.inSight() }).toEqual({ squeeze, inSight: true });
  }
});

it("brings the chosen tab back when the window grew and shrank again between two of its frames", () => {
  const row = draw("f");
  settle(row.list);
  expect(row.inSight()).toBe(true);
  // The page was read while the window was wide, and the browser took the row back to its start. By the
  // next frame the row has the size that the observers last reported again, and they report nothing: the
  // window's resize and the row's scrolling are all that tell of it.
  layout.width = 1366;
  expect(row.list.scrollLeft).toBe(0);
  layout.width = 390;
  act(() => {
    window.dispatchEvent(new Event("resize"));
    row.list.dispatchEvent(new Event("scroll"));
  });
  expect(row.inSight()).toBe(true);
});
