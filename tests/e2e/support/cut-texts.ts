// What of a screen's own words does not show whole, as a page reads it: run it with
// `page.evaluate(cutTexts, { data })`.

/** What to look for beside texts that run past their boxes, and the venue's own texts (`data`), which are no cut. */
export interface CutLook {
  data: readonly string[];
  /** An amount, a time or a count that a line broke inside itself: "€0." above "00". */
  numbers?: boolean;
  /** A heading's word broken between two letters. */
  words?: boolean;
  /** A field's placeholder wider than the field. */
  placeholders?: boolean;
}

/**
 * The texts of the screen's own that are cut where they stand: a button, tab, label, heading or caption whose text
 * runs past its box or ends in "…", a control pushed off the window's side, and whatever else `look` asks for. A
 * row that scrolls on purpose (the reports' tabs on a phone) is no cut, nor a text of the venue's own: a product's
 * or a person's name may end in "…" by design. Each is answered as its text and its sizes. Self-contained, as what
 * a page evaluates has to be.
 */
export function cutTexts({ data, numbers = false, words = false, placeholders = false }: CutLook): string[] {
  const CONTROLS =
    "button, a[href], label, legend, h1, h2, h3, h4, h5, h6, th, [role=button], [role=tab], [role=radio], " +
    "[role=checkbox], [role=switch], [role=menuitem], [role=option], [role=combobox], [role=heading], " +
    // Captions and the two sides of a figure, and whatever is set to end in "…".
    "[role=columnheader], p, dt, dd, [class*=truncate], [class*=line-clamp]";
  const SLACK = 1;
  const scrolls = (element: Element, axis: "overflowX" | "overflowY") =>
    ["auto", "scroll"].includes(getComputedStyle(element)[axis]);
  const insideScroller = (element: Element) => {
    for (let at = element.parentElement; at; at = at.parentElement) if (scrolls(at, "overflowX")) return true;
    return false;
  };
  const textOf = (element: Element) => (element.textContent ?? "").replace(/\s+/g, " ").trim();
  const isData = (text: string) => data.some((typed) => typed && text.includes(typed));
  /** A text read only aloud stands in a box of a pixel that hides it; a hidden part is not drawn at all. */
  const drawn = (element: Element) => {
    if (!element.checkVisibility({ visibilityProperty: true, opacityProperty: true })) return false;
    for (let at: Element | null = element; at; at = at.parentElement) {
      const { width, height } = at.getBoundingClientRect();
      if ((width <= 1 || height <= 1) && getComputedStyle(at).overflow !== "visible") return false;
    }
    return true;
  };
  /** How far the element's own letters stand past its inner box, across and down: what overflows it may be
   * something drawn on purpose beyond its edge (a table's chairs), which is no text cut. */
  const textPast = (element: HTMLElement) => {
    const box = element.getBoundingClientRect();
    const left = box.left + element.clientLeft;
    const top = box.top + element.clientTop;
    let across = 0;
    let down = 0;
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const rect of range.getClientRects()) {
        if (rect.width === 0 || rect.height === 0) continue;
        across = Math.max(across, left - rect.left, rect.right - (left + element.clientWidth));
        down = Math.max(down, top - rect.top, rect.bottom - (top + element.clientHeight));
      }
    }
    return { across, down };
  };
  /** A number set one above another on purpose (a table and its seats) is two elements, not one text. */
  const brokenNumber = (element: HTMLElement) => {
    if (element.childElementCount > 0) return false;
    const raw = (element.textContent ?? "").trim().replace(/[\u00a0\u202f]/g, "");
    if (!/^[^\p{L}\s]*\d[^\p{L}\s]*$/u.test(raw)) return false;
    const range = document.createRange();
    range.selectNodeContents(element);
    const tops = [...range.getClientRects()].map(({ top }) => top);
    const fontSize = Number.parseFloat(getComputedStyle(element).fontSize);
    return tops.length > 1 && Math.max(...tops) - Math.min(...tops) > fontSize * 0.8;
  };
  const cut = (element: HTMLElement) => {
    if (getComputedStyle(element).display === "inline" || !textOf(element)) return false;
    if (numbers && brokenNumber(element)) return true;
    const across = element.scrollWidth > element.clientWidth + SLACK && !scrolls(element, "overflowX");
    // A font's ascent and descent may stand a little past a tight line without a letter being cut; a line cut
    // off below is most of a line.
    const lineSlack = Number.parseFloat(getComputedStyle(element).fontSize) / 3;
    const down = element.scrollHeight > element.clientHeight + lineSlack && !scrolls(element, "overflowY");
    if (!across && !down) return false;
    const past = textPast(element);
    return (across && past.across > SLACK) || (down && past.down > lineSlack);
  };

  const found = new Set<string>();
  const size = (width: number, height: number) => `${Math.round(width)}×${Math.round(height)}`;
  for (const control of document.querySelectorAll<HTMLElement>(CONTROLS)) {
    if (!drawn(control)) continue;
    const parts = [control, ...control.querySelectorAll<HTMLElement>("*")].filter(
      (part) => drawn(part) && cut(part),
    );
    const box = control.getBoundingClientRect();
    const offSide = (box.left < -SLACK || box.right > innerWidth + SLACK) && !insideScroller(control);
    for (const part of offSide ? [control, ...parts] : parts) {
      const text = textOf(part);
      if (!isData(text))
        found.add(
          `“${text}” (${size(part.scrollWidth, part.scrollHeight)} in ${size(part.clientWidth, part.clientHeight)}` +
            `${offSide ? ", off the window's side" : ""})`,
        );
    }
  }

  // A heading may take two lines, but a word of it broken between two letters is a word cut.
  for (const heading of words
    ? document.querySelectorAll<HTMLElement>("h1, h2, h3, h4, h5, h6, [role=heading]")
    : []) {
    if (!drawn(heading)) continue;
    const fontSize = Number.parseFloat(getComputedStyle(heading).fontSize);
    const walker = document.createTreeWalker(heading, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode())
      for (const word of (node.textContent ?? "").matchAll(/[^\s\u00ad-]+/g)) {
        const range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        const tops = [...range.getClientRects()].map(({ top }) => top);
        if (tops.length > 1 && Math.max(...tops) - Math.min(...tops) > fontSize / 2 && !isData(word[0]))
          found.add(`heading “${textOf(heading)}” broken inside “${word[0]}”`);
      }
  }

  // A placeholder is drawn on one line and cut at the field's edge, which its element does not tell.
  const pen = document.createElement("canvas").getContext("2d");
  for (const field of placeholders ? document.querySelectorAll<HTMLInputElement>("input[placeholder]") : []) {
    if (!pen || field.value !== "" || !field.placeholder || !drawn(field)) continue;
    const style = getComputedStyle(field);
    pen.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const wide = pen.measureText(field.placeholder).width;
    const room =
      field.clientWidth - Number.parseFloat(style.paddingLeft) - Number.parseFloat(style.paddingRight);
    if (wide > room + SLACK) found.add(`placeholder “${field.placeholder}” (${Math.round(wide)} in ${room})`);
  }
  return [...found];
}
