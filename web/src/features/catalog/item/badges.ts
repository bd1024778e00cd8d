// The tags that mean something to a delivery platform. Any other tag is a free word.

import { BADGE_TAGS, labelOfTag, PROMOTION_TAGS } from "@/domain/catalog/platform-labels";

export { labelsOf as badgesOf } from "@/domain/catalog/platform-labels";
export { BADGE_TAGS, PROMOTION_TAGS };

export const badgeOfTag = (tag: string) => labelOfTag(tag) ?? tag;

export const isFreeWord = (tag: string) => ![...BADGE_TAGS, ...PROMOTION_TAGS].includes(tag.toLowerCase());
