// The adapter that speaks to a back office.

import {
  type CatalogAnswer,
  type ClosePayload,
  type PushOutcome,
  type SyncAdapter,
  SyncCredentialRefused,
} from "@/domain/backoffice/adapter";
import { failureText } from "@/domain/failures";
import { asFields, asRows, asText, type Fields, parseJson } from "@/domain/json-readers";
import { type OutsideResponse, requestOutside } from "@/native/http";
import { closeBody, readCloseWarnings, readPairing, readRoster, readVenueConfig } from "./wire";

export const SUPPORTED_API_VERSION = "1.1.0";

/** One document carries every brand, so the brands of one sync share one request. */
const CATALOG_KEPT_MS = 30_000;

const bodyOf = (response: OutsideResponse) => asFields(parseJson(response.text()));

function errorCode(response: OutsideResponse): string {
  return asText(asFields(bodyOf(response).error).code) ?? `HTTP_${response.status}`;
}

function successBody(label: string, response: OutsideResponse): Fields {
  if (response.ok) return bodyOf(response);
  const failure = `${label}: ${errorCode(response)}`;
  if (response.status === 401)
    throw new SyncCredentialRefused(`${failure} — this terminal's credential was refused`);
  throw new Error(failure);
}

function pushOutcome(response: OutsideResponse, businessDate: string): PushOutcome {
  if (response.ok) return { outcome: "ok", warnings: readCloseWarnings(bodyOf(response), businessDate) };
  const { status } = response;
  const code = errorCode(response);
  if (status >= 500 || status === 429 || status === 408) return { outcome: "retryable", reason: code };
  const reason = status === 401 ? `${code}: credential refused — pair this terminal again` : code;
  return { outcome: "needs-manager", reason };
}

export class BackofficeClient implements SyncAdapter {
  readonly supportedApiVersion = SUPPORTED_API_VERSION;
  private keptCatalog: { at: number; etag: string | undefined; answer: CatalogAnswer } | undefined;

  constructor(
    private readonly baseUrl: string,
    private readonly appVersion: string,
    private credential?: string,
  ) {}

  async pair(code: string) {
    const response = await this.request("/v1/pair", { body: { code } });
    if (response.status === 410) {
      throw new Error("PAIRING_INVALID: code is used, expired, or unknown — ask for a fresh one");
    }
    const pairing = readPairing(successBody("pair", response));
    this.credential = pairing.credential;
    return pairing;
  }

  async fetchConfig() {
    return readVenueConfig(successBody("config", await this.request("/v1/config")));
  }

  async fetchCatalog(brand: string, etag?: string) {
    const answer = this.reusableCatalog(etag) ?? (await this.requestCatalog(etag));
    if (
      answer.kind === "menu" &&
      !asRows(asFields(answer.payload).brands).some((entry) => entry.brand === brand)
    ) {
      throw new Error(`catalog: the venue's catalog has no brand ${brand}`);
    }
    return answer;
  }

  async fetchStaff() {
    return readRoster(successBody("staff", await this.request("/v1/staff")));
  }

  async pushClose(close: ClosePayload): Promise<PushOutcome> {
    if (close.currency === undefined || close.currencyDigits === undefined) {
      const reason = `NO_CURRENCY_STAMP: the close for ${close.businessDate} carries no currency — it predates the money stamp`;
      return { outcome: "needs-manager", reason };
    }
    try {
      return pushOutcome(await this.request("/v1/close", { body: closeBody(close) }), close.businessDate);
    } catch (error) {
      return { outcome: "retryable", reason: failureText(error, "network error") };
    }
  }

  private reusableCatalog(etag: string | undefined): CatalogAnswer | undefined {
    const kept = this.keptCatalog;
    if (!kept || Date.now() - kept.at >= CATALOG_KEPT_MS) return undefined;
    return kept.answer.kind === "menu" || kept.etag === etag ? kept.answer : undefined;
  }

  private async requestCatalog(etag: string | undefined): Promise<CatalogAnswer> {
    const response = await this.request("/v1/catalog", { etag });
    const payload = response.status === 304 ? undefined : successBody("catalog", response);
    const answer: CatalogAnswer = payload
      ? { kind: "menu", etag: asText(payload.version) ?? "", payload }
      : { kind: "not-modified" };
    this.keptCatalog = { at: Date.now(), etag, answer };
    return answer;
  }

  private request(path: string, { body, etag }: { body?: object; etag?: string } = {}) {
    return requestOutside(this.baseUrl + path, {
      method: body ? "POST" : "GET",
      headers: {
        "X-Terminal-Version": `tessaron/${this.appVersion}`,
        "X-Protocol-Version": SUPPORTED_API_VERSION,
        ...(body && { "Content-Type": "application/json" }),
        ...(this.credential && { Authorization: `Bearer ${this.credential}` }),
        ...(etag && { "If-None-Match": etag }),
      },
      body: body && JSON.stringify(body),
    });
  }
}
