import { type RefObject, useEffect } from "react";
import { useLocation } from "react-router";

const FLASH_MS = 1800;
const LOOK_FOR_MS = 1500;
const LOOK_EVERY_MS = 50;

function flash(element: Element | null) {
  const wash = { backgroundColor: "color-mix(in srgb, var(--color-primary) 20%, transparent)" };
  element?.animate(
    [
      { ...wash, offset: 0.1 },
      { ...wash, offset: 0.6 },
    ],
    FLASH_MS,
  );
}

/** The field's own label: a button that leads to the field, on the same page, names it too. */
function elementSaying(text: string, within: Element | null): Element | undefined {
  const says = (element: Element) =>
    element.textContent?.trim() === text && !element.closest("[data-slot=button]");
  return [...(within?.querySelectorAll("[data-slot=page-content] *") ?? [])].find(
    (element) => says(element) && ![...element.children].some(says) && element.getClientRects().length > 0,
  );
}

/** Flashes the page that a search or a link led to, and the field that it named, once that has been drawn. */
export function useHighlight(page: RefObject<HTMLElement | null>) {
  const location = useLocation();

  useEffect(() => {
    const field = new URLSearchParams(location.search).get("highlight");
    if (field === null) return;
    flash(page.current?.querySelector("header") ?? null);
    if (!field) return;

    const deadline = performance.now() + LOOK_FOR_MS;
    const timer = setInterval(() => {
      const label = elementSaying(field, page.current);
      if (label || performance.now() > deadline) clearInterval(timer);
      label?.scrollIntoView({ block: "center", behavior: "smooth" });
      flash(label?.closest("[data-slot=field]") ?? label ?? null);
    }, LOOK_EVERY_MS);
    return () => clearInterval(timer);
  }, [location, page]);
}
