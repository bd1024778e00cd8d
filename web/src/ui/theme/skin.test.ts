import { beforeEach, describe, expect, it, vi } from "vitest";

const palette = { background: "#101010", text: "#fafafa", primary: "#ff0000" };
const servedDocument = (changes: object = {}) =>
  JSON.stringify({
    id: "harbour",
    productName: "Harbour Till",
    colors: { "brand-background": "#000000", light: { ...palette, surface: "#eeeeee" }, dark: palette },
    assets: { mark: "data:image/png;base64,AAAA" },
    ...changes,
  });

async function loadPage() {
  vi.resetModules();
  return { ...(await import("./skin")), ...(await import("./assets")), ...(await import("./theme")) };
}

const reload = vi.spyOn(location, "reload").mockImplementation(() => {});

beforeEach(() => {
  localStorage.clear();
  reload.mockClear();
});

describe("the venue's skin", () => {
  it("takes force after one reload and keeps to its own art and colours", async () => {
    (await loadPage()).applyVenueSkin(" harbour ", servedDocument());
    const page = await loadPage();
    page.applyVenueSkin("harbour", servedDocument());

    expect(reload).toHaveBeenCalledTimes(1);
    expect(page.skin.productName).toBe("Harbour Till");
    expect(page.brandAsset("mark")).toMatch(/^data:image\/png/);
    expect(page.brandAsset("receipt-logo")).toBeUndefined();

    page.applyTheme("light");
    page.applyTheme("dark");
    expect(document.documentElement.style.getPropertyValue("--color-surface")).toBe("");

    page.applyVenueSkin("harbour", servedDocument({ productName: "Quay" }));
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it("is the product's when the served document is incomplete", async () => {
    const colors = {
      "brand-background": "#000000",
      light: palette,
      dark: { ...palette, primary: undefined },
    };
    (await loadPage()).applyVenueSkin("harbour", servedDocument({ colors }));
    expect((await loadPage()).skin.id).toBe("tessaron");
    expect(reload).not.toHaveBeenCalled();
  });

  it("drops the served document when a built-in skin is chosen", async () => {
    (await loadPage()).applyVenueSkin("classic", servedDocument());
    const page = await loadPage();

    expect(localStorage.getItem("venue_skin_doc")).toBeNull();
    expect(page.brandAsset("mark")).toBe(page.productAsset("mark"));
    expect(page.applyTheme("dark").paint).toMatchObject({ mode: "dark", dark: "#262626" });
    expect(page.applyTheme("dark").paint).toBeNull();
    expect(document.documentElement.dataset.chrome).toBe("bevel");
  });
});
