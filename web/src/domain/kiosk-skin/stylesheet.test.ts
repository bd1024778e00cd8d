import { describe, expect, it } from "vitest";
import { contrastFailures } from "./contrast";
import { DEFAULT_KIOSK_SKIN, DEFAULT_KIOSK_SKIN_CSS } from "./default-skin";
import { refusalLine } from "./lines";
import { readKioskSkin } from "./manifest";
import { readKioskStylesheet, renderStylesheet } from "./stylesheet";

const reasons = (css: string) => {
  const read = readKioskStylesheet(css, "harbour");
  return read.ok ? [] : read.refusals;
};

describe("a skin's stylesheet", () => {
  it("refuses what reaches past the named parts, each with its line", () => {
    const cases: [string, Record<string, unknown>][] = [
      [".tile { color: red }", { reason: "css_selector", selector: ".tile", line: 1 }],
      ['div > [data-kiosk="cart"] { color: red }', { reason: "css_selector" }],
      ['[data-kiosk="cart"] > { color: red }', { reason: "css_selector" }],
      ['[data-kiosk="cart"] + [data-kiosk="confirm"] { color: red }', { reason: "css_selector" }],
      ['[data-kiosk="cart"][title="x"] { color: red }', { reason: "css_selector" }],
      ['\n[data-kiosk="cartt"] { color: red }', { reason: "css_hook", hook: "cartt", line: 2 }],
      ["@media (min-width: 800px) { }", { reason: "css_media", query: "(min-width: 800px)" }],
      [
        "@media (orientation: landscape) { @keyframes spin { from { opacity: 0 } } }",
        { reason: "css_at_rule" },
      ],
      ['@import "x.css";', { reason: "css_at_rule", name: "import" }],
      ['[data-kiosk="idle"]::before { content: "Welcome" }', { reason: "css_content" }],
      [
        '[data-kiosk="idle"] { background: url(https://example.test/a.png) }',
        { reason: "css_url", url: "https://example.test/a.png" },
      ],
      ['[data-kiosk="idle"] { background: url("../a.png") }', { reason: "css_url" }],
      [
        '[data-kiosk="idle"] { background: image-set("a.png" 1x) }',
        { reason: "css_property", property: "background" },
      ],
      [
        '[data-kiosk="confirm"] { pointer-events: none }',
        { reason: "css_property", property: "pointer-events" },
      ],
      [
        '[data-kiosk="idle"] { color: red }\n[data-kiosk="idle"] { font-family: "\\41" }',
        { reason: "css_escape", line: 2 },
      ],
      ["color: red;", { reason: "css_property" }],
      ['[data-kiosk="idle"] { color: red', { reason: "css_unreadable", line: 1 }],
    ];
    for (const [css, expected] of cases)
      expect(reasons(css), css).toEqual([expect.objectContaining(expected)]);
  });

  it("scopes what it accepts to the skin, and names its keyframes and files", () => {
    const read = readKioskStylesheet(
      [
        '[data-kiosk="screen"][data-phase="idle"] [data-kiosk="idle"]::before { content: ""; opacity: 0.5 !important }',
        '[data-kiosk="item-tile"][data-state=sold-out]:nth-child(2n+1) > [data-kiosk="item-name"] { animation: glow 2s infinite }',
        "@keyframes glow { from { opacity: 1 } 50.5% { opacity: 0.6 } }",
        '@media (prefers-reduced-motion: reduce) { [data-kiosk="item-name"] { animation: none } }',
        '[data-kiosk="idle"] { background: url(media/idle.png) }',
      ].join("\n"),
      "harbour",
    );
    if (!read.ok) throw new Error(JSON.stringify(read.refusals));
    const scope = '[data-kiosk="screen"][data-skin="harbour"]';
    expect(read.css.split("\n")).toEqual([
      `${scope}[data-phase="idle"] [data-kiosk="idle"]::before { content: ""; opacity: 0.5 !important }`,
      `${scope} [data-kiosk="item-tile"][data-state="sold-out"]:nth-child(2n+1) > [data-kiosk="item-name"] { animation: ks-harbour-glow 2s infinite }`,
      "@keyframes ks-harbour-glow { from { opacity: 1 } 50.5% { opacity: 0.6 } }",
      `@media (prefers-reduced-motion: reduce) { ${scope} [data-kiosk="item-name"] { animation: none } }`,
      `${scope} [data-kiosk="idle"] { background: url("kiosk-skin:media/idle.png") }`,
    ]);
    expect(read.paths).toEqual(["media/idle.png"]);
    const urls = new Map([["media/idle.png", "data:image/png;base64,AAAA"]]);
    expect(renderStylesheet(read.css, urls)).toContain('url("data:image/png;base64,AAAA")');
    expect(renderStylesheet(read.css, new Map())).toContain("background: none");
  });

  it("reads the default skin's own stylesheet", () => {
    expect(DEFAULT_KIOSK_SKIN_CSS).toContain('[data-kiosk="screen"][data-skin="tessaron"]');
  });
});

describe("a skin's colours", () => {
  it("refuses a pair that cannot be read, floored to two decimals, and lets the default's fill the rest", () => {
    // #767676 on #FFFFFF measures 4.54; #777777 on #FFFFFF 4.47; #FCFAF6 is the default's light surface.
    const skin = (tokens: object) => {
      const read = readKioskSkin({
        contract: 1,
        id: "x",
        name: "X",
        themes: ["light"],
        tokens: { light: tokens },
      });
      if (!read.ok) throw new Error(read.refusal.reason);
      return read.value;
    };
    expect(
      contrastFailures(
        skin({ "text-muted": "#767676", background: "#FFFFFF", surface: "#FFFFFF" }),
        DEFAULT_KIOSK_SKIN,
      ),
    ).toEqual([]);
    const weak = contrastFailures(
      skin({ "text-muted": "#777777", background: "#FFF", surface: "#FFFFFF" }),
      DEFAULT_KIOSK_SKIN,
    );
    expect(weak.map(({ ground, ratio }) => [ground, ratio])).toEqual([
      ["background", 4.47],
      ["surface", 4.47],
      ["surface-raised", 4.47],
    ]);
    expect(refusalLine(weak[0] ?? { reason: "" }).values).toMatchObject({
      ratio: "4.47",
      min: "4.5",
      theme: "light",
    });
    expect(contrastFailures(DEFAULT_KIOSK_SKIN, DEFAULT_KIOSK_SKIN)).toEqual([]);
  });

  it("reads only the first fault of a manifest", () => {
    const cases: [unknown, string][] = [
      [[], "not_a_manifest"],
      [{ contract: 2 }, "contract_unknown"],
      [{ contract: 1, id: "-x", name: "X" }, "id_missing"],
      [{ contract: 1, id: "x", name: "  " }, "name_missing"],
      [{ contract: 1, id: "x", name: "X", themes: [] }, "themes_invalid"],
      [{ contract: 1, id: "x", name: "X", themes: ["light"], tokens: { dark: {} } }, "theme_undeclared"],
      [{ contract: 1, id: "x", name: "X", tokens: { light: { danger: "#f00" } } }, "token_unknown"],
      [{ contract: 1, id: "x", name: "X", tokens: { light: { text: "red" } } }, "colour_invalid"],
      [{ contract: 1, id: "x", name: "X", radius: "xl" }, "radius_invalid"],
      [{ contract: 1, id: "x", name: "X", assets: { logo: "a.png" } }, "asset_unknown"],
      [{ contract: 1, id: "x", name: "X", assets: { mark: "../a.png" } }, "path_invalid"],
      [
        { contract: 1, id: "x", name: "X", fonts: { body: { family: "Bad!", files: ["a.woff2"] } } },
        "font_invalid",
      ],
      [
        { contract: 1, id: "x", name: "X", fonts: { scripts: { klingon: { family: "K", files: ["a"] } } } },
        "font_invalid",
      ],
      [
        {
          contract: 1,
          id: "x",
          name: "X",
          fonts: { body: { family: "B", files: Array(11).fill("a.woff2") } },
        },
        "fonts_too_many",
      ],
      [
        { contract: 1, id: "x", name: "X", screensaver: { overlay: "half", items: [] } },
        "screensaver_invalid",
      ],
      [
        { contract: 1, id: "x", name: "X", screensaver: { items: Array(21).fill({ image: "a.png" }) } },
        "screensaver_too_long",
      ],
      [
        { contract: 1, id: "x", name: "X", screensaver: { items: [{ image: "a.png", seconds: 2 }] } },
        "screensaver_item_invalid",
      ],
      [
        { contract: 1, id: "x", name: "X", screensaver: { items: [{ image: "a.png", video: "b.mp4" }] } },
        "screensaver_item_invalid",
      ],
    ];
    for (const [manifest, reason] of cases) {
      const read = readKioskSkin(manifest);
      expect(read.ok ? "" : read.refusal.reason, JSON.stringify(manifest)).toBe(reason);
    }
  });

  it("writes sizes as people read them", () => {
    expect(refusalLine({ reason: "file_too_large", bytes: 314572801, max: 314572800 }).values).toMatchObject({
      size: "300.0",
      max: "300",
    });
    expect(
      refusalLine({ reason: "file_size", path: "skin.json", bytes: 300000, max: 262144 }).values,
    ).toMatchObject({ size: "0.29", max: "0.25" });
    expect(refusalLine({ reason: "css_too_large", bytes: 204801, max: 204800 }).values).toMatchObject({
      size: 201,
      max: 200,
    });
    expect(refusalLine({ reason: "css_unreadable" }).values).toMatchObject({ line: "—" });
  });
});
