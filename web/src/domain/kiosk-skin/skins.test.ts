import { beforeEach, describe, expect, it, vi } from "vitest";

/** The master's stores as these commands see them. */
const native = vi.hoisted(() => ({
  config: new Map<string, string>(),
  images: new Map<string, string>(),
  films: new Map<string, number>(),
  refuseConfig: false,
  pruned: [] as string[][],
  reads: [] as string[],
}));

vi.mock("@/native/bindings.gen", () => {
  const ok = (data: unknown) => Promise.resolve({ status: "ok", data });
  return {
    commands: {
      listVenueConfig: () => ok([...native.config]),
      setVenueConfig: (entries: [string, string][]) => {
        if (native.refuseConfig)
          return Promise.resolve({ status: "error", error: { kind: "internal", message: "no" } });
        for (const [key, text] of entries) native.config.set(key, text);
        return ok([]);
      },
      imagesPut: ({ url, base64 }: { url: string; base64: string }) =>
        ok(native.images.set(url, base64) && null),
      imagesDelete: (url: string) => ok(native.images.delete(url)),
      kioskMediaHeld: async (shas: string[]) =>
        shas.flatMap((sha) => (native.films.has(sha) ? [[sha, 1]] : [])),
      kioskMediaBegin: () => ok(null),
      kioskMediaAppend: () => ok(1),
      kioskMediaFinish: (sha: string) => ok(native.films.set(sha, 6) && true),
      imagesGetFull: (url: string) =>
        ok(native.images.has(url) ? `data:image/png;base64,${native.images.get(url)}` : null),
      kioskMediaRead: ({ sha, len }: { sha: string; len: number }) => {
        native.reads.push(sha);
        return ok(btoa("x".repeat(len)));
      },
      kioskMediaPrune: (keep: string[]) => {
        native.pruned.push(keep);
        return ok(0);
      },
    },
  };
});

const { readKioskSkinPackage } = await import("./package");
const { DEFAULT_KIOSK_SKIN } = await import("./default-skin");
const { installKioskSkin, installedSkins, removeKioskSkin, wearKioskSkin, wornHash } = await import(
  "./installed"
);
const { servedState, syncServedKioskSkin } = await import("./served");
const { filmsInMemory, loadWornKioskSkin } = await import("./worn");
const { loadSettings, useSettingsStore } = await import("../settings");
const { sha256Hex } = await import("./sniff");
const { zipSync, strToU8 } = await import("fflate");

const webm = new Uint8Array([26, 69, 223, 163, 7, 7]);
const mp4 = (mark: number) => new Uint8Array([0, 0, 0, 12, ...strToU8("ftypisom"), mark, mark]);
function skinPackage(id: string): Uint8Array<ArrayBuffer> {
  const film = { video: "film.webm", videoAlt: "film.mp4" };
  const manifest = {
    contract: 1,
    id,
    name: id,
    screensaver: { items: [film, { image: "a.png", motion: "drift" }] },
  };
  return zipSync({
    "skin.json": strToU8(JSON.stringify(manifest)),
    "film.webm": new Uint8Array([...webm, id.length]),
    "film.mp4": mp4(id.length),
    "a.png": new Uint8Array([137, 80, 78, 71, 1]),
  }) as Uint8Array<ArrayBuffer>;
}

async function install(id: string, source: "venue" | "served" = "venue") {
  const bytes = skinPackage(id);
  const read = await readKioskSkinPackage(bytes, DEFAULT_KIOSK_SKIN);
  if (!read.ok) throw new Error(JSON.stringify(read.refusals));
  const answer = await installKioskSkin(read, bytes, source === "venue" ? "staff-1" : null, source);
  if (!answer.ok) throw new Error(answer.reason);
  return answer.hash;
}

beforeEach(() => {
  useSettingsStore.setState(new Map(), true);
  native.config.clear();
  native.images.clear();
  native.films.clear();
  native.pruned = [];
  native.reads = [];
  native.refuseConfig = false;
});

describe("installed skins", () => {
  it("stores files and films, lists the skin once however often it is installed, and removes it", async () => {
    const hash = await install("harbour");
    await install("harbour");
    expect(installedSkins().map((skin) => [skin.hash, skin.files.length, skin.media.length])).toEqual([
      [hash, 1, 2],
    ]);
    expect([...native.images.keys()]).toEqual([`tessaron-kiosk-skin:/${hash}/a.png`]);
    expect(native.films.size).toBe(2);
    expect(await wearKioskSkin("f".repeat(64))).toEqual({ ok: false, reason: "not_installed" });
    expect(await wearKioskSkin(hash)).toEqual({ ok: true, hash });
    expect(await removeKioskSkin(hash)).toEqual({ ok: false, reason: "worn" });
    await wearKioskSkin(undefined);
    expect(await removeKioskSkin(hash)).toEqual({ ok: true, hash });
    expect(installedSkins()).toEqual([]);
    expect(native.pruned).toEqual([[]]);
  });

  it("lists nothing when the list cannot be written", async () => {
    native.refuseConfig = true;
    const read = await readKioskSkinPackage(skinPackage("x"), DEFAULT_KIOSK_SKIN);
    if (!read.ok) throw new Error("unread");
    expect(await installKioskSkin(read, skinPackage("x"), null, "venue")).toEqual({
      ok: false,
      reason: "config_refused",
    });
  });
});

describe("a skin that the back office serves", () => {
  it("is worn when it is the file named, refused when it is not, and gives the venue its own back", async () => {
    const own = await install("own");
    await wearKioskSkin(own);
    const served = skinPackage("served");
    const sha256 = await sha256Hex(served);
    const download = vi.fn(async () => served);

    const other = await syncServedKioskSkin(
      { url: "https://bo.test/a", sha256: "0".repeat(64) },
      undefined,
      undefined,
      download,
    );
    expect(other).toBe("refused");
    expect(servedState()).toMatchObject({ state: "refused", refusals: [{ reason: "served_hash" }], own });
    expect(installedSkins().map(({ hash }) => hash)).toEqual([own]);

    const cramped = skinPackage("cramped");
    const crampedSha = await sha256Hex(cramped);
    const floor = vi.fn(async () => [{ reason: "floor_target_small", part: "confirm" }]);
    const named = { url: "https://bo.test/b", sha256: crampedSha };
    expect(await syncServedKioskSkin(named, undefined, floor, async () => cramped)).toBe("refused");
    expect(wornHash()).toBe(own);
    // The same file named again is not fetched again.
    expect(await syncServedKioskSkin(named, undefined, floor, download)).toBe("unchanged");
    expect(download).toHaveBeenCalledTimes(1);

    expect(
      await syncServedKioskSkin({ url: "https://bo.test/a", sha256 }, undefined, async () => [], download),
    ).toBe("worn");
    expect(wornHash()).toBe(sha256);
    expect(
      await syncServedKioskSkin({ url: "https://bo.test/a", sha256 }, undefined, undefined, download),
    ).toBe("unchanged");

    expect(await syncServedKioskSkin(undefined)).toBe("reverted");
    expect(wornHash()).toBe(own);
    expect(installedSkins().map(({ hash }) => hash)).toEqual([own]);
    expect(servedState()).toBeUndefined();
    expect(await syncServedKioskSkin(undefined)).toBe("none");
  });

  it("says unreachable when nothing whole arrived, and writes nothing", async () => {
    expect(
      await syncServedKioskSkin(
        { url: "https://bo.test/a", sha256: "1".repeat(64) },
        undefined,
        undefined,
        async () => undefined,
      ),
    ).toBe("unreachable");
    expect(native.config.size).toBe(0);
  });
});

describe("a kiosk wearing skins", () => {
  const mp4Only = (type: string) => type === "video/mp4";
  const moment = { date: "2026-12-29", weekday: 1, minute: 600 };

  it("reads only the encoding it plays, and keeps only the worn skin's films in memory", async () => {
    const first = await install("first");
    const second = await install("second-skin");
    const media = (hash: string) => installedSkins().find((skin) => skin.hash === hash)?.media ?? [];
    const mp4Of = (hash: string) => media(hash).find(({ path }) => path === "film.mp4")?.sha;

    const worn = await loadWornKioskSkin({ tryHash: first, plays: mp4Only });
    expect(worn.state).toBe("worn");
    expect(native.reads).toEqual([mp4Of(first)]);
    expect([...worn.files.keys()].sort()).toEqual(["a.png", "film.mp4"]);
    expect(filmsInMemory()).toEqual([mp4Of(first)]);

    await loadWornKioskSkin({ tryHash: second, plays: mp4Only });
    expect(filmsInMemory()).toEqual([mp4Of(second)]);
    await loadWornKioskSkin({ tryHash: null, plays: mp4Only });
    expect(filmsInMemory()).toEqual([]);
  });

  it("draws the default skin while the chosen one is missing or its files have not arrived", async () => {
    const hash = await install("late");
    await wearKioskSkin(hash);
    native.images.clear();
    expect((await loadWornKioskSkin({ moment, plays: mp4Only })).state).toBe("fetching");
    await wearKioskSkin(undefined);
    native.config.set("kiosk.skin", "e".repeat(64));
    await loadSettings();
    expect(await loadWornKioskSkin({ moment, plays: mp4Only })).toMatchObject({
      state: "missing",
      hash: undefined,
    });
  });
});
