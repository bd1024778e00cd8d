// What each delivery platform can do, as far as the till has to know before the bridge tells it more.

export const PLATFORM_IDS = [
  "wolt",
  "glovo",
  "bolt",
  "deliveroo",
  "deliveryhero",
  "ubereats",
  "direct",
] as const;
export type PlatformId = (typeof PLATFORM_IDS)[number];

export interface PlatformCapabilities {
  canReject: boolean;
  canCancelAfterAccept: boolean;
  hasAcceptTimeout: boolean;
  supportsAutoAccept: boolean;
  supportsScheduledOrders: boolean;
  /** The longest prep time the platform takes with an accept; `maxMinutes` null is no limit. */
  prepTimeOnAccept?: { maxMinutes: number | null };
  pickupHandoverIsOurs?: boolean;
  supportsReadySoon?: boolean;
  /** The platform closes the store after an order that nobody accepted. */
  closesStoreWhenUnaccepted?: boolean;
}

const everything = {
  canReject: true,
  canCancelAfterAccept: false,
  hasAcceptTimeout: true,
  supportsAutoAccept: true,
  supportsScheduledOrders: true,
};

const CAPABILITIES: Record<PlatformId, PlatformCapabilities> = {
  wolt: { ...everything, prepTimeOnAccept: { maxMinutes: 25 }, pickupHandoverIsOurs: true },
  glovo: { ...everything, canReject: false, hasAcceptTimeout: false },
  bolt: {
    ...everything,
    prepTimeOnAccept: { maxMinutes: 40 },
    pickupHandoverIsOurs: true,
    closesStoreWhenUnaccepted: true,
  },
  deliveroo: { ...everything, supportsAutoAccept: false, supportsReadySoon: true },
  deliveryhero: { ...everything, supportsAutoAccept: false, pickupHandoverIsOurs: true },
  ubereats: {
    ...everything,
    canCancelAfterAccept: true,
    prepTimeOnAccept: { maxMinutes: null },
    pickupHandoverIsOurs: false,
  },
  direct: { ...everything, hasAcceptTimeout: false },
};

/** A platform this till does not know cannot be refused and may time out, so it is answered in time. */
const UNKNOWN: PlatformCapabilities = {
  canReject: false,
  canCancelAfterAccept: false,
  hasAcceptTimeout: true,
  supportsAutoAccept: false,
  supportsScheduledOrders: false,
};

export function isPlatformId(platform: string): platform is PlatformId {
  return (PLATFORM_IDS as readonly string[]).includes(platform);
}

export function platformCapabilities(platform: string): PlatformCapabilities {
  return isPlatformId(platform) ? CAPABILITIES[platform] : UNKNOWN;
}

export type PhotoFormat = "jpeg" | "png" | "webp";

/** What a platform takes as a menu picture. */
export interface PhotoRule {
  minShortSidePx: number;
  maxBytes?: number;
  formats?: readonly PhotoFormat[];
}

const MIB = 1024 * 1024;

const PHOTO_RULES: Partial<Record<PlatformId, PhotoRule>> = {
  bolt: { minShortSidePx: 1200, maxBytes: 10 * MIB },
  glovo: { minShortSidePx: 400, formats: ["jpeg", "png"] },
  ubereats: { minShortSidePx: 320, maxBytes: 25 * MIB, formats: ["jpeg", "webp", "png"] },
};

/** The platforms that have a rule for menu pictures, by platform key. */
export function photoRules(): { platform: PlatformId; rule: PhotoRule }[] {
  return PLATFORM_IDS.flatMap((platform) => {
    const rule = PHOTO_RULES[platform];
    return rule ? [{ platform, rule }] : [];
  }).sort((a, b) => a.platform.localeCompare(b.platform));
}

export type PhotoVerdict = "fine" | "below" | "unknown" | "not_measured";

/** How a picture fares by a rule: a cloud picture is not measured here, one of unknown size is unknown. */
export function photoVerdict(
  rule: PhotoRule,
  picture: { cloud: boolean; pixels?: { width: number; height: number } },
): PhotoVerdict {
  if (picture.cloud) return "not_measured";
  if (!picture.pixels) return "unknown";
  return Math.min(picture.pixels.width, picture.pixels.height) >= rule.minShortSidePx ? "fine" : "below";
}
