import { beforeEach, describe, expect, it, vi } from "vitest";

/** The master's stores as these commands see them. */
const native = vi.hoisted(() => ({
  config: new Map<string, string>(),
  partial: new Map<string, number>(),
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
      kioskMediaHeld: async (shas: string[]) =>
        shas.flatMap((sha) => (native.films.has(sha) ? [[sha, 1]] : [])),
      kioskMediaBegin: (sha: string) => ok(native.partial.set(sha, 0) && null),
      kioskMediaAppend: ({ sha, base64 }: { sha: string; base64: string }) =>
        ok(native.partial.set(sha, (native.partial.get(sha) ?? 0) + atob(base64).length).get(sha)),
      kioskMediaFinish: (sha: string) => ok(native.films.set(sha, native.partial.get(sha) ?? 0) && true),
      kioskMediaRead: ({ sha, len }: { sha: string; len: number }) => {
        native.reads.push(sha);
        return ok(btoa("x".repeat(len)));
      },
      kioskMediaPrune: (keep: string[]) => {
        native.pruned.push(keep);
        for (const sha of native.films.keys()) if (!keep.includes(sha)) native.films.delete(sha);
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
  native.partial.clear();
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
    // Files and films alike lie in the film store, each under its digest; none in the settings.
    const [skin] = installedSkins();
    expect([...native.films.keys()].sort()).toEqual(
      [...(skin?.files ?? []), ...(skin?.media ?? [])].map(({ sha }) => sha).sort(),
    );
    expect(native.config.get("kiosk.skins")).not.toContain("iVBOR");
    expect(await wearKioskSkin("f".repeat(64))).toEqual({ ok: false, reason: "not_installed" });
    expect(await wearKioskSkin(hash)).toEqual({ ok: true, hash });
    expect(await removeKioskSkin(hash)).toEqual({ ok: false, reason: "worn" });
    await wearKioskSkin(undefined);
    expect(await removeKioskSkin(hash)).toEqual({ ok: true, hash });
    expect(installedSkins()).toEqual([]);
    expect(native.pruned).toEqual([[]]);
    expect(native.films.size).toBe(0);
  });

  it("leaves out an entry that does not read whole, and a repeated hash", async () => {
    const hash = await install("harbour");
    const [stored] = JSON.parse(native.config.get("kiosk.skins") ?? "[]");
    const other = (fields: object) => ({ ...stored, hash: "a".repeat(64), ...fields });
    const list = [
      7,
      stored,
      { ...stored, source: "elsewhere" },
      other({ files: [{ ...stored.files[0], contentType: "text/html" }] }),
      other({ installedBy: undefined }),
      other({ manifest: null }),
      other({ hash: "not a hash" }),
    ];
    useSettingsStore.setState(new Map([["kiosk.skins", JSON.stringify(list)]]), true);
    expect(installedSkins().map((skin) => skin.hash)).toEqual([hash]);
    expect(JSON.stringify(installedSkins()[0])).toBe(JSON.stringify(stored));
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
    const skin = (hash: string) => installedSkins().find((each) => each.hash === hash);
    const shaOf = (hash: string, name: string) =>
      [...(skin(hash)?.files ?? []), ...(skin(hash)?.media ?? [])].find(({ path }) => path === name)?.sha;
    // Both skins bring the same picture, stored and held once.
    const played = (hash: string) => [shaOf(hash, "a.png"), shaOf(hash, "film.mp4")];

    const worn = await loadWornKioskSkin({ tryHash: first, plays: mp4Only });
    expect(worn.state).toBe("worn");
    expect(native.reads).toEqual(played(first));
    expect(native.reads).not.toContain(shaOf(first, "film.webm"));
    expect([...worn.files.keys()].sort()).toEqual(["a.png", "film.mp4"]);
    expect(filmsInMemory()).toEqual(played(first));

    await loadWornKioskSkin({ tryHash: second, plays: mp4Only });
    expect(filmsInMemory().sort()).toEqual(played(second).sort());
    await loadWornKioskSkin({ tryHash: null, plays: mp4Only });
    expect(filmsInMemory()).toEqual([]);
  });

  it("draws the default skin while the chosen one is missing or its files have not arrived", async () => {
    const hash = await install("late");
    await wearKioskSkin(hash);
    native.films.clear();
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
