// The venue's settings. All of them are loaded before the first screen and again whenever one changes, so
// reading one is synchronous. Each key is declared once, on the native side, and reaches the front end as
// `venueSettings` in the bindings: `declaredSetting` reads a setting by that declaration, and `documentSetting` puts
// the rules of a subject on top of a document that has been read as its declared type.

import { create } from "zustand";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import {
  type ChoiceSetting,
  type DocumentSetting,
  type IntegerSetting,
  type JsonSetting,
  printSetting,
  readSetting,
  type SettingDeclaration,
  type SettingInput,
  type SettingValue,
  type SwitchSetting,
  storedDocument,
  type TextSetting,
} from "@/native/settings";
import { parseJson } from "./json-readers";
import { useSession } from "./session";

export interface ReadOnlySetting<T> {
  key: string;
  /** The value of a stored text. Any text, and none, has one. */
  parse(text: string | undefined): T;
}

export interface Setting<T> extends ReadOnlySetting<T> {
  print(value: T): string;
}

export type SettingChange = [key: string, text: string];

/** The stored texts by key. Call it bare to be drawn again when any setting changes. */
export const useSettingsStore = create<ReadonlyMap<string, string>>(() => new Map());

/** What a setting's key is taken from: its declaration, or another reader of the same key. */
export type Keyed = SettingDeclaration | ReadOnlySetting<unknown>;

/** Parses each text once, so that an unchanged setting keeps its identity. */
export function defineSetting<T>(
  of: Keyed,
  parse: Setting<T>["parse"],
  print: Setting<T>["print"],
): Setting<T> {
  const { key } = of;
  let last: { text: string | undefined; value: T } | undefined;
  return {
    key,
    print,
    parse(text) {
      if (!last || last.text !== text) last = { text, value: parse(text) };
      return last.value;
    },
  };
}

function warnUnreadable(key: string, warning?: string) {
  return (problem: string) => logger.warn(warning ?? `venue_config ${key} does not parse: ${problem}`);
}

/** A setting read as its declaration says, and written back in the same form. */
export function declaredSetting<D extends SettingDeclaration>(setting: D): Setting<SettingValue<D>> {
  const { key } = setting;
  return defineSetting(
    setting,
    (text) => readSetting(setting, text, warnUnreadable(key)),
    (value) => printSetting(setting, value as SettingInput<D>),
  );
}

/**
 * A setting read as its declaration says, with `decide` making of that value what screens use, and `print`
 * giving back the value to store: by default the value itself, in the declaration's form.
 */
export function ruledSetting<D extends SettingDeclaration, T>(
  setting: D,
  decide: (value: SettingValue<D>) => T,
  print: (value: T) => SettingInput<D> = (value) => value as unknown as SettingInput<D>,
): Setting<T> {
  const { key } = setting;
  return defineSetting(
    setting,
    (text) => decide(readSetting(setting, text, warnUnreadable(key))),
    (value) => printSetting(setting, print(value)),
  );
}

/**
 * A document read as its declared type, with `decide` making of it what screens use. It is given the
 * declaration's fallback, and `false`, when nothing readable is stored. Whatever the type does not name is
 * left in the document as it was stored, for `decide` to read with suspicion.
 */
export function documentSetting<D extends DocumentSetting | JsonSetting, T>(
  setting: D,
  decide: (stored: SettingValue<D>, isStored: boolean) => T,
  unreadableWarning?: string,
): Setting<T> {
  const { key } = setting;
  const parse = (text: string | undefined) => {
    const warn = warnUnreadable(key, unreadableWarning);
    if (setting.form === "json") {
      const stored = readSetting(setting, text, warn);
      return decide(stored as SettingValue<D>, stored !== undefined);
    }
    const stored = storedDocument(setting, text, warn);
    return decide((stored ?? setting.fallback) as SettingValue<D>, stored !== undefined);
  };
  return defineSetting(setting, parse, (value) => JSON.stringify(value) ?? "");
}

/** A text as it is stored, and `fallback` for none or an empty one. */
export function textSetting(setting: TextSetting, fallback = ""): Setting<string> {
  return defineSetting(setting, (text) => readSetting(setting, text) || fallback, String);
}

export function switchSetting(setting: SwitchSetting): Setting<boolean> {
  return declaredSetting(setting);
}

export function integerSetting<Fallback extends number | undefined>(
  setting: IntegerSetting<Fallback>,
): Setting<number | Fallback> {
  return declaredSetting(setting) as Setting<number | Fallback>;
}

export function choiceSetting<const Choice extends string>(setting: ChoiceSetting<Choice>): Setting<Choice> {
  return declaredSetting(setting) as Setting<Choice>;
}

/** The stored text, for the rare rule that tells an unset key from its default. */
export function storedText(setting: Keyed): string | undefined {
  return useSettingsStore.getState().get(setting.key);
}

/** The same, drawn again when it changes. */
export function useStoredText(setting: Keyed): string | undefined {
  return useSettingsStore((texts) => texts.get(setting.key));
}

export function getSetting<T>(setting: ReadOnlySetting<T>): T {
  return setting.parse(storedText(setting));
}

export function useSetting<T>(setting: ReadOnlySetting<T>): T {
  return setting.parse(useSettingsStore((texts) => texts.get(setting.key)));
}

export function change<T>(setting: Setting<T>, value: NoInfer<T>): SettingChange {
  return [setting.key, setting.print(value)];
}

/** The change that stores `value` in a declared setting, in the form that its declaration reads. */
export function entry<D extends SettingDeclaration>(
  setting: D,
  value: NoInfer<SettingInput<D>>,
): SettingChange {
  return [setting.key, printSetting(setting, value)];
}

/** The change that stores a text that the caller has written in the setting's form. */
export function textEntry(setting: SettingDeclaration, text: string): SettingChange {
  return [setting.key, text];
}

/** These decide who may do what, so the engine wants to know which manager changes them. */
const needsManager = ([key]: SettingChange) => /^(approvals|security)\./.test(key);

/**
 * Writes settings, all or none, and throws when that is refused. Once it has answered, `getSetting` reads
 * the new values. The venue's identity is not written here but through `saveVenueIdentity`.
 */
export async function saveSettings(...changes: SettingChange[]): Promise<void> {
  const actorId = useSession.getState().staff?.id ?? "";
  await unwrap(
    changes.some(needsManager)
      ? commands.setVenueConfigAs({ actorStaffId: actorId, entries: changes })
      : commands.setVenueConfig(changes),
  );
  await loadSettings();
}

let loadsStarted = 0;
let newestLoadShown = 0;

/** Whether the newest load failed, so that the texts shown may no longer be what is stored. */
export const useSettingsUnreadable = create<boolean>(() => false);

export async function loadSettings(): Promise<void> {
  const load = ++loadsStarted;
  const entries = await unwrap(commands.listVenueConfig()).catch((error) => {
    if (load >= newestLoadShown) useSettingsUnreadable.setState(true, true);
    throw error;
  });
  if (load < newestLoadShown) return;
  newestLoadShown = load;
  useSettingsUnreadable.setState(false, true);

  const shown = useSettingsStore.getState();
  const unchanged = entries.length === shown.size && entries.every(([key, text]) => shown.get(key) === text);
  if (!unchanged) useSettingsStore.setState(new Map(entries), true);
}

/**
 * Writes a document setting anew from what is stored now, read again first so that what another device has
 * changed meanwhile is kept. `change` is given the stored document as parsed JSON, or `undefined` for none.
 */
export async function rewriteDocument(setting: Keyed, change: (stored: unknown) => unknown): Promise<void> {
  await loadSettings();
  await saveSettings([setting.key, JSON.stringify(change(parseJson(storedText(setting))))]);
}
