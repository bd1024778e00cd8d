// What the documents page edits: six venue settings, kept as they are stored so that fields this page does not
// know survive a save, and the rules by which its controls write them.

import { type Fields, isFields } from "@/domain/json-readers";
import { documentSetting } from "@/domain/settings";
import { type Brand, type BrandMark, brandMarkUrl } from "@/domain/venue/brands";
import type { DocumentSetting, JsonSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";

/** As stored, whatever the page does not know included, so that a save loses none of it. */
const object = (setting: DocumentSetting | JsonSetting) =>
  documentSetting(
    setting,
    (stored): Fields => (isFields(stored) ? stored : {}),
    `venue_config ${setting.key} does not parse`,
  );
const list = (setting: DocumentSetting<readonly Fields[]>) =>
  documentSetting(setting, (stored): Fields[] => [...stored], `venue_config ${setting.key} does not parse`);

export const DOCUMENTS_PAGE_SETTINGS = {
  receipt: object(venueSettings.receipt),
  profiles: list(venueSettings.documentProfiles),
  rules: list(venueSettings.documentRules),
  kitchen: object(venueSettings.kitchenDocuments),
  reports: object(venueSettings.reportDocuments),
  bagSlip: object(venueSettings.bagSlip),
};

export interface DocumentsPageDrafts {
  receipt: Fields;
  profiles: Fields[];
  rules: Fields[];
  kitchen: Fields;
  reports: Fields;
  bagSlip: Fields;
}

/** `fields` with `key` set, or without it when `value` is undefined: absent is how a default is stored. */
export function withField(fields: Fields, key: string, value: unknown): Fields {
  const next = { ...fields };
  if (value === undefined) delete next[key];
  else next[key] = value;
  return next;
}

/** Every profile needs a name: it is what the bill dialog's picker shows. */
export function documentsPageProblems({ profiles }: DocumentsPageDrafts, nameless: string): string[] {
  return profiles.some((profile) => !String(profile.name ?? "").trim()) ? [nameless] : [];
}

/** "profile", else "profile-2", "profile-3" and so on: the first id no profile has. */
function newProfileId(profiles: Fields[]): string {
  const taken = new Set(profiles.map(({ id }) => id));
  if (!taken.has("profile")) return "profile";
  let n = 2;
  while (taken.has(`profile-${n}`)) n++;
  return `profile-${n}`;
}

/** A new profile starts from the default template's lines, logo and language. */
export function newProfile(drafts: DocumentsPageDrafts): Fields {
  const { receipt } = drafts;
  const copied = ["headerLines", "footerLines", "logo", "logoRef", "locale"].filter((key) => key in receipt);
  return {
    id: newProfileId(drafts.profiles),
    name: "",
    ...Object.fromEntries(copied.map((key) => [key, receipt[key]])),
  };
}

/** Without the profile, and without every rule that pointed to it. */
export function withoutProfile(
  drafts: DocumentsPageDrafts,
  id: string,
): Pick<DocumentsPageDrafts, "profiles" | "rules"> {
  return {
    profiles: drafts.profiles.filter((profile) => profile.id !== id),
    rules: drafts.rules.filter((rule) => rule.profileId !== id),
  };
}

/** The first receipt number as typed: a whole number above 0, else 1. */
export function firstNumber(typed: string): number {
  const number = Number(typed.trim());
  return Number.isInteger(number) && number > 0 ? number : 1;
}

export const PREFIX_LENGTH = 8;

export function receiptPrefix(typed: string): string {
  return [...typed.trim()].slice(0, PREFIX_LENGTH).join("");
}

/** Days until a bill is due: a whole number above 0, or none. */
export function dueDays(typed: string): number | undefined {
  const days = Math.trunc(Number(typed.trim()));
  return typed.trim() && Number.isFinite(days) && days > 0 ? days : undefined;
}

/**
 * The accounts a bill names after one was ticked or unticked. A list of all of them is stored as none, so
 * that an account added later prints too.
 */
export function tickedAccounts(
  all: string[],
  stored: string[] | undefined,
  id: string,
  ticked: boolean,
): string[] | undefined {
  const current = stored ?? all;
  const next = all.filter((each) => (each === id ? ticked : current.includes(each)));
  return next.length === all.length ? undefined : next;
}

const MARKS: BrandMark[] = [
  "wordmark",
  "wordmarkAttributed",
  "icon",
  "lockup",
  "lockupAttributed",
  "lockupFull",
];

/** Which brand mark an image is, so that the branding follows the brand when its marks are replaced. */
function logoRefOf(image: string, brands: readonly Brand[]): { brand: string; mark: BrandMark } | undefined {
  for (const brand of brands)
    for (const mark of MARKS) if (brandMarkUrl(brand, mark) === image) return { brand: brand.slug, mark };
  return undefined;
}

/** The logo fields of a branding once `image` is chosen, or taken away when it is undefined. */
export function withLogo(fields: Fields, image: string | undefined, brands: readonly Brand[]): Fields {
  return withField(withField(fields, "logo", image), "logoRef", image ? logoRefOf(image, brands) : undefined);
}
