// The back office's documents, into ours and out of them.

import type { ClosePayload, Pairing, VenueConfig } from "@/domain/backoffice/adapter";
import {
  asFields,
  asInteger,
  asList,
  asRows,
  asText,
  asTexts,
  type Fields,
  isFields,
} from "@/domain/json-readers";
import { type LocalizedText, resolveText } from "@/domain/localized";
import { readDayparts } from "@/domain/pricing/dayparts";
import type { Brand } from "@/domain/venue/brands";
import { readOpeningHours } from "@/domain/venue/opening-hours";
import { type Addresses, DEFAULT_ROLLOVER_HOUR, type LegalEntity } from "@/domain/venue/settings";
import type { ServedRole, StaffUpsert } from "@/native/bindings.gen";

const localizedText = (value: unknown) => resolveText(value as LocalizedText | undefined) || undefined;

const translations = (value: unknown) =>
  Object.keys(asFields(value)).length > 0 ? (value as LocalizedText) : undefined;

export function readPairing(body: Fields): Pairing {
  const credential = asText(body.credential);
  if (!credential) throw new Error("pair: the answer carries no credential");
  const connection = asFields(body.connection);
  const venue = asFields(connection.venue);
  return {
    credential,
    venueIdentity: {
      name: asText(venue.name) ?? "",
      connectionId: asText(connection.id),
      connectionName: asText(connection.name),
      venueId: asText(venue.id),
      brands: asList(venue.brands),
    },
  };
}

function readBrand({ slug, name, logos }: Fields): Brand[] {
  if (typeof slug !== "string") return [];
  const logoUrl = asText(asFields(logos).wordmark);
  const marks = logoUrl ? { logoUrl, logos: asFields(logos) } : {};
  return [{ slug, name: localizedText(name) ?? slug, nameI18n: translations(name), ...marks }];
}

function readLegalEntity({ name, companyId, vatPayer, address, phone }: Fields): LegalEntity {
  return {
    name: localizedText(name),
    nameI18n: translations(name),
    companyId: asText(companyId),
    vatPayer: vatPayer === true,
    address: localizedText(address),
    addressI18n: translations(address),
    phone: asText(phone),
  };
}

function readSkin(skinDocument: Fields) {
  const skin = asText(skinDocument.id);
  const { light, dark } = asFields(skinDocument.colors);
  return skin && isFields(light) && isFields(dark) ? { skin, skinDocument } : {};
}

function readKioskSkin({ url, sha256 }: Fields) {
  if (typeof url !== "string" || typeof sha256 !== "string") return undefined;
  return /^https:\/\/\S+$/.test(url) && /^[0-9a-f]{64}$/.test(sha256) ? { url, sha256 } : undefined;
}

/** Throws for an answer that is no configuration, such as a captive portal's page, rather than blank the venue. */
export function readVenueConfig(body: Fields): VenueConfig {
  const connection = asFields(body.connection);
  const { name, brands } = asFields(connection.venue);
  const currency = asText(body.currency);
  if (!currency || !Array.isArray(brands)) throw new Error("config: the answer describes no venue");
  return {
    apiVersion: asText(body.protocolVersion),
    connectionId: asText(connection.id),
    ...readSkin(asFields(body.skin)),
    kioskSkin: readKioskSkin(asFields(body.kioskSkin)),
    venueName: asText(name) ?? "",
    timezone: asText(body.timezone) ?? "UTC",
    country: asText(body.country),
    currency,
    currencyDigits: asInteger(body.currencyDigits, 0),
    vatRateBp: asInteger(body.vatRateBp) ?? 0,
    legalEntity: isFields(body.legalEntity) ? readLegalEntity(body.legalEntity) : undefined,
    addresses: isFields(body.addresses) ? (body.addresses as Addresses) : undefined,
    brands: asRows(brands).flatMap(readBrand),
    channels: asTexts(body.channels),
    dayparts: readDayparts(body.dayparts),
    businessDateRolloverHour:
      asInteger(asFields(body.businessDate).rolloverHour, 0, 23) ?? DEFAULT_ROLLOVER_HOUR,
    openingHours: readOpeningHours(body.openingHours),
  };
}

/** The engine judges the members and the roles; this only spells out what the back office left absent. */
export function readRoster({ staff, roles }: Fields) {
  if (!Array.isArray(staff)) throw new Error("staff: the answer carries no roster");
  const member = ({ id, name, role, avatarUrl = null }: Fields) =>
    ({ id, name, role, avatarUrl }) as StaffUpsert;
  const servedRole = ({ role, label = null, bundle = null, permissions = null }: Fields) =>
    ({ role, label, bundle, permissions }) as ServedRole;
  return {
    staff: asRows(staff).map(member),
    roles: Array.isArray(roles) ? asRows(roles).map(servedRole) : undefined,
  };
}

/** Whatever is `undefined` here stays off the wire. */
export function closeBody(close: ClosePayload) {
  const { appVersion, zReportRefs, vatMinor, charges, payments, itemSales, ...figures } = close;
  return {
    ...figures,
    zReportRefs: zReportRefs.length > 0 ? zReportRefs : undefined,
    vatMinor: vatMinor ?? undefined,
    charges: charges.length > 0 ? charges : undefined,
    payments: payments.map(({ method, platform, amountMinor, tipMinor }) => ({
      method,
      platform: platform || undefined,
      amountMinor: Math.max(0, amountMinor),
      tipMinor: tipMinor > 0 ? tipMinor : undefined,
    })),
    itemSales: itemSales.map((sale) => ({ ...sale, daypart: sale.daypart || undefined })),
    terminalVersion: appVersion,
  };
}

export function readCloseWarnings({ warnings, replaced }: Fields, businessDate: string): string[] {
  const lines = asRows(warnings).map(({ code, message }) => `${code}: ${message}`);
  const notice = `REPLACED: the backoffice already held a close for ${businessDate}; this push replaced it`;
  return replaced === true ? [notice, ...lines] : lines;
}
