// The client of Georgia's Revenue Service: its SOAP interface (waybills, service users, taxpayers by internal
// id) and its JSON interface (taxpayers by number, tax invoices). Every request leaves through `b2b_http`,
// which reaches the service's own hosts alone. Every operation answers a value and never throws.

import { messageOf } from "@/base/errors";
import type { DraftLine, InvoiceDraft, WaybillDraft } from "@/domain/b2b/drafts";
import { hasCountryModule, readB2bSettings } from "@/domain/b2b/settings";
import { commands } from "@/native/bindings.gen";
import { type B2bCredential, isCredentialComplete } from "./credential";
import { REVENUE_SERVICE } from "./endpoints";
import { child, parseXml, soapEnvelope, textOf, type XmlNode, type XmlValue } from "./xml";

export type FailureKind = "rejected" | "retryable";

export type ServiceResult<T> = { ok: true; value: T } | { ok: false; kind: FailureKind; message: string };

export interface ServiceRequest {
  url: string;
  method: string;
  headers: [string, string][];
  body: string;
}

export interface ServiceResponse {
  ok: boolean;
  status: number;
  body: string;
}

/** Carries one request; throws a `TransportFailure` when no answer came. */
export type Transport = (request: ServiceRequest) => Promise<ServiceResponse>;

/** An answer in the service's own terms: a negative code and, where it gave one, what the code means. */
class ServiceError extends Error {
  constructor(
    readonly code: number,
    message: string,
  ) {
    super(message);
  }
}

/** No answer, or an HTTP status outside 2xx. */
export class TransportFailure extends Error {
  constructor(
    message: string,
    readonly status?: number,
  ) {
    super(message);
  }
}

class SoapFault extends Error {}

export class CurrencyNotSupported extends Error {
  constructor(readonly currency: string | undefined) {
    super(
      currency
        ? `Revenue Service documents are issued in GEL; this one is in ${currency}`
        : "Revenue Service documents are issued in GEL; the order has no recorded currency",
    );
  }
}

class WritesNotAllowed extends Error {
  constructor(operation: string) {
    super(`${operation}: writes to the Revenue Service are not enabled here`);
  }
}

function classify(error: unknown): FailureKind {
  if (error instanceof CurrencyNotSupported || error instanceof WritesNotAllowed) return "rejected";
  if (error instanceof ServiceError) return error.code === -7 ? "retryable" : "rejected";
  if (error instanceof TransportFailure)
    return error.status !== undefined && error.status >= 400 && error.status < 500 ? "rejected" : "retryable";
  if (error instanceof SoapFault) return "rejected";
  return "retryable";
}

async function settle<T>(work: () => Promise<T>): Promise<ServiceResult<T>> {
  try {
    return { ok: true, value: await work() };
  } catch (error) {
    const message = messageOf(error);
    return { ok: false, kind: classify(error), message };
  }
}

/** Why a sign-in to the invoices gave no token to call them with. */
const whyNoToken = (wantsSecondFactor: boolean) =>
  wantsSecondFactor
    ? "the Revenue Service requires two-factor authentication for this user"
    : "the Revenue Service gave no access token";

/** The native relay. A failed command is a request that never got an answer. */
export const relayTransport: Transport = async (request) => {
  const answer = await commands.b2bHttp({ ...request, bodyBase64: null, timeoutMs: null });
  if (answer.status === "error") {
    const failure = answer.error;
    throw new TransportFailure(
      typeof failure !== "string" && failure.kind === "internal"
        ? failure.message
        : "the Revenue Service could not be reached",
    );
  }
  const { status, body } = answer.data;
  return { ok: status >= 200 && status <= 299, status, body };
};

// ---- Conversions ----------------------------------------------------------------------------------------

function checkCurrency(draft: { currency?: string; currencyDigits?: number }) {
  const currency = draft.currency?.trim().toUpperCase();
  if (currency !== "GEL" || draft.currencyDigits !== 2) throw new CurrencyNotSupported(currency || undefined);
}

function lari(tetri: number): number {
  if (!Number.isInteger(tetri)) throw new Error(`not integer tetri: ${tetri}`);
  return tetri / 100;
}

function units(thousandths: number): number {
  if (!Number.isInteger(thousandths)) throw new Error(`not integer thousandths: ${thousandths}`);
  return thousandths / 1000;
}

function serviceDate(date: string): string {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!parts) throw new Error(`expected a date as YYYY-MM-DD, got "${date}"`);
  return `${parts[3]}-${parts[2]}-${parts[1]}`;
}

const present = (text: string | undefined) => (text ? text : undefined);

function invoiceRecord(draft: InvoiceDraft, sellerTin: string) {
  checkCurrency(draft);
  const date = serviceDate(draft.operationDate);
  return {
    ID: 0,
    INV_CATEGORY: 1,
    INV_TYPE: 2,
    SELLER_ACTION: 0,
    OPERATION_DATE: date,
    TRANS_START_DATE: date,
    TIN_SELLER: sellerTin,
    TIN_BUYER: draft.buyerTin ?? "",
    TRANS_TYPE: draft.transType,
    TRANS_START_ADDRESS: draft.startAddress ?? "",
    TRANS_END_ADDRESS: draft.endAddress ?? "",
    AMOUNT_FULL: lari(draft.grossTotal),
    AMOUNT_EXCISE: 0,
    AMOUNT_VAT: 0,
    ...(draft.waybillNumber !== undefined && { WAYBILL_NUMBER: draft.waybillNumber }),
    ...(draft.waybillDate !== undefined && { WAYBILL_DATE: serviceDate(draft.waybillDate) }),
    ...(draft.prevDocumentRef !== undefined && { PREV_CORRECTION_ID: Number(draft.prevDocumentRef) }),
    INVOICE_GOODS: draft.lines.map((line: DraftLine) => ({
      GOODS_NAME: line.name,
      BARCODE: line.code,
      UNIT_ID: line.unitId,
      ...(line.unitText !== undefined && { UNIT_TXT: line.unitText }),
      QUANTITY: units(line.quantityMilli),
      UNIT_PRICE: lari(line.unitPrice),
      AMOUNT: lari(line.amount),
      VAT_AMOUNT: 0,
      EXCISE_AMOUNT: 0,
      VAT_TYPE: line.vatType,
    })),
  };
}

function waybillRecord(draft: WaybillDraft, sellerUnId: string): { [name: string]: XmlValue } {
  checkCurrency(draft);
  return {
    ID: 0,
    TYPE: draft.waybillType,
    SELER_UN_ID: sellerUnId,
    BUYER_TIN: present(draft.buyerTin),
    CHEK_BUYER_TIN: draft.buyerTin ? 1 : 0,
    BUYER_NAME: present(draft.buyerName),
    START_ADDRESS: present(draft.startAddress),
    END_ADDRESS: present(draft.endAddress),
    DRIVER_TIN: present(draft.driverTin),
    CHEK_DRIVER_TIN: draft.driverTin ? 1 : 0,
    DRIVER_NAME: present(draft.driverName),
    CAR_NUMBER: present(draft.carNumber),
    TRANS_ID: draft.transId,
    BEGIN_DATE: draft.beginDate,
    STATUS: 0,
    GOODS_LIST: {
      GOODS: draft.lines.map((line) => ({
        W_NAME: line.name,
        UNIT_ID: line.unitId,
        UNIT_TXT: line.unitText,
        QUANTITY: units(line.quantityMilli),
        PRICE: line.unitPrice / 100,
        AMOUNT: line.amount / 100,
        BAR_CODE: line.code,
        VAT_TYPE: line.vatType,
      })),
    },
  };
}

// ---- The SOAP interface ---------------------------------------------------------------------------------

interface SoapAnswer {
  /** `{operation}Result`, else the response element, else the body. */
  result: XmlNode;
  response: XmlNode | undefined;
}

function findStatus(node: XmlNode): number | undefined {
  const status = textOf(child(child(node, "RESULT"), "STATUS")) ?? textOf(child(node, "STATUS"));
  return status === undefined || status === "" ? undefined : Number(status);
}

/** The SOAP half of one client, with its cache of the service's error texts. */
class SoapClient {
  private errorTexts: Promise<Map<number, string> | undefined> | undefined;

  constructor(
    private readonly transport: Transport,
    private readonly credential: { su: string; sp: string },
  ) {}

  async call(
    operation: string,
    parameters: { [name: string]: XmlValue },
    { signed = true } = {},
  ): Promise<SoapAnswer> {
    const body = soapEnvelope(REVENUE_SERVICE.namespace, operation, {
      ...(signed && { su: this.credential.su, sp: this.credential.sp }),
      ...parameters,
    });
    const answer = await this.transport({
      url: REVENUE_SERVICE.waybills,
      method: "POST",
      headers: [
        ["Content-Type", "text/xml; charset=utf-8"],
        ["SOAPAction", `${REVENUE_SERVICE.namespace}${operation}`],
      ],
      body,
    });
    const envelope = child(parseXml(answer.body), "Envelope");
    const soapBody = child(envelope, "Body");
    if (soapBody === undefined) {
      if (answer.ok)
        throw new Error(`Malformed SOAP response for ${operation}: ${answer.body.slice(0, 500)}`);
      throw new TransportFailure(
        `HTTP ${answer.status} calling ${operation}: ${answer.body.slice(0, 200)}`,
        answer.status,
      );
    }
    const fault = child(soapBody, "Fault");
    if (fault !== undefined)
      throw new SoapFault(textOf(child(fault, "faultstring")) || `SOAP Fault for ${operation}`);
    if (!answer.ok) throw new TransportFailure(`HTTP ${answer.status} calling ${operation}`, answer.status);
    const response = child(soapBody, `${operation}Response`);
    const result = child(response, `${operation}Result`) ?? response ?? soapBody;
    return { result: result === "" ? {} : result, response };
  }

  /** What the service says a code means; the code alone when that cannot be read. */
  async describe(code: number): Promise<ServiceError> {
    this.errorTexts ??= this.call("get_error_codes", {}).then(
      ({ result }) => {
        const texts = new Map<number, string>();
        const walk = (node: XmlNode) => {
          if (typeof node === "string") return;
          const id = textOf(child(node, "ID")) ?? textOf(child(node, "CODE"));
          const text =
            textOf(child(node, "TEXT")) ?? textOf(child(node, "NAME")) ?? textOf(child(node, "DESCRIPTION"));
          if (id !== undefined && text !== undefined && id !== "") texts.set(Number(id), text);
          for (const value of Object.values(node)) for (const item of [value].flat()) walk(item);
        };
        walk(result);
        return texts;
      },
      () => undefined,
    );
    const text = (await this.errorTexts)?.get(code);
    return new ServiceError(code, text ? `${text} (${code})` : `Revenue Service error ${code}`);
  }

  /** A call whose answer carries a status: a negative one is the service's refusal. */
  async withStatus(operation: string, parameters: { [name: string]: XmlValue }): Promise<XmlNode> {
    const { result } = await this.call(operation, parameters);
    const status = findStatus(result);
    if (status !== undefined && status < 0) throw await this.describe(status);
    return result;
  }

  /** A call that must answer a number: exactly 1, or for a send any value and a positive number. */
  async counted(operation: string, waybillId: string, accept: (value: string) => boolean): Promise<string> {
    const { result } = await this.call(operation, { waybill_id: waybillId });
    const value = textOf(result) ?? "";
    if (accept(value)) return value;
    const code = Number(value);
    if (value === "" || !Number.isFinite(code))
      throw new Error(`${operation} returned an unreadable result: ${JSON.stringify(result)}`);
    throw await this.describe(code);
  }
}

// ---- The JSON interface ---------------------------------------------------------------------------------

type Json = Record<string, unknown>;

const TOKEN_MARGIN_MS = 30_000;

function pick(record: unknown, ...keys: string[]): unknown {
  if (typeof record !== "object" || record === null) return undefined;
  for (const key of keys) if (key in record) return (record as Json)[key];
  return undefined;
}

const truthy = (value: unknown) => value === true || value === 1 || value === "true" || value === "1";

/** What a program writes in place of a number or a value that it did not have. */
const noValueWords = /^(nan|-?infinity|undefined|null)$|^\[object /i;

/** An id or a document number as the service gave it: none for zero, nothing, a value of another kind, or
 *  the words for none. */
function numberText(value: unknown): string | null {
  if (typeof value === "number") return Number.isFinite(value) && value !== 0 ? String(value) : null;
  if (typeof value !== "string") return null;
  const text = value.trim();
  return text === "" || text === "0" || noValueWords.test(text) ? null : text;
}

class JsonClient {
  private token: Promise<{ token: string; expires?: number }> | undefined;

  constructor(
    private readonly transport: Transport,
    private readonly credential: { su: string; sp: string },
    private readonly now: () => number,
  ) {}

  async post(path: string, argument: Json, { signed = true } = {}): Promise<unknown> {
    const headers: [string, string][] = [["Content-Type", "application/json"]];
    if (signed) headers.push(["Authorization", `bearer ${await this.accessToken()}`]);
    const answer = await this.transport({
      url: `${REVENUE_SERVICE.json}${path}`,
      method: "POST",
      headers,
      body: JSON.stringify(argument),
    });
    let parsed: unknown;
    try {
      parsed = answer.body.trim() === "" ? {} : JSON.parse(answer.body);
    } catch {
      const quoted = answer.body.slice(0, 200);
      if (answer.ok) throw new Error(`the answer from ${path} was not JSON: ${quoted}`);
      throw new TransportFailure(`HTTP ${answer.status} from ${path}: ${quoted}`, answer.status);
    }
    const status = pick(parsed, "STATUS");
    const code = Number(pick(status, "ID"));
    if (Number.isFinite(code) && code < 0)
      throw new ServiceError(code, String(pick(status, "TEXT") ?? `Revenue Service error ${code}`));
    if (!answer.ok)
      throw new TransportFailure(
        `HTTP ${answer.status} from ${path}: ${String(pick(parsed, "message") ?? "")}`,
        answer.status,
      );
    return pick(parsed, "DATA");
  }

  /** Signs in; an answer that asks for a second factor is no token. */
  async authenticate(): Promise<{ token?: string; expiresIn?: number; wantsSecondFactor: boolean }> {
    const data = await this.post(
      "/Users/Authenticate",
      { USERNAME: this.credential.su, PASSWORD: this.credential.sp, DEVICE_CODE: null },
      { signed: false },
    );
    const token = pick(data, "ACCESS_TOKEN");
    const expiresIn = Number(pick(data, "EXPIRES_IN"));
    return {
      token: typeof token === "string" && token !== "" ? token : undefined,
      expiresIn: Number.isFinite(expiresIn) && expiresIn > 0 ? expiresIn : undefined,
      wantsSecondFactor: Boolean(pick(data, "PIN_TOKEN")),
    };
  }

  private async accessToken(): Promise<string> {
    const held = this.token && (await this.token.catch(() => undefined));
    if (held && (held.expires === undefined || this.now() < held.expires - TOKEN_MARGIN_MS))
      return held.token;
    // Callers that arrive while a token is fetched share that fetch.
    if (!this.token || held) {
      this.token = this.authenticate().then(({ token, expiresIn, wantsSecondFactor }) => {
        if (token)
          return { token, expires: expiresIn === undefined ? undefined : this.now() + expiresIn * 1000 };
        throw new Error(whyNoToken(wantsSecondFactor));
      });
      const fetching = this.token;
      fetching.catch(() => {
        if (this.token === fetching) this.token = undefined;
      });
    }
    return (await this.token).token;
  }
}

// ---- The facade -----------------------------------------------------------------------------------------

export type ReadStatus = "issued" | "confirmed" | "refused" | "cancelled" | "unknown";

export interface DocumentRead {
  status: ReadStatus;
  number: string | null;
  /** The waybill's own status at the service: 0 saved, 1 active, 2 completed, 8 with the transporter, -1, -2. */
  serviceStatus?: number;
}

export interface Taxpayer {
  tin: string;
  name: string;
  address: string;
  isVatPayer: boolean;
}

export interface B2bService {
  lookupTin(tin: string): Promise<ServiceResult<Taxpayer>>;
  saveInvoice(draft: InvoiceDraft, key: string): Promise<ServiceResult<{ ref: string }>>;
  activateInvoice(id: string, key: string): Promise<ServiceResult<{ number: string | null }>>;
  deleteInvoice(id: string): Promise<ServiceResult<null>>;
  cancelInvoice(id: string): Promise<ServiceResult<null>>;
  readInvoice(id: string): Promise<ServiceResult<DocumentRead>>;
  saveWaybill(draft: WaybillDraft, key: string): Promise<ServiceResult<{ ref: string }>>;
  sendWaybill(id: string): Promise<ServiceResult<{ number: string | null }>>;
  closeWaybill(id: string): Promise<ServiceResult<null>>;
  deleteWaybill(id: string): Promise<ServiceResult<null>>;
  cancelWaybill(id: string): Promise<ServiceResult<null>>;
  readWaybill(id: string): Promise<ServiceResult<DocumentRead>>;
}

export interface ServiceOptions {
  transport?: Transport;
  now?: () => number;
}

/** The facade over one complete credential. Without `writes` it refuses everything that changes the service. */
export function revenueService(
  credential: B2bCredential,
  writes: boolean,
  { transport = relayTransport, now = Date.now }: ServiceOptions = {},
): B2bService {
  const soap = new SoapClient(transport, credential);
  const json = new JsonClient(transport, credential, now);
  const write = <T>(operation: string, work: () => Promise<T>) =>
    settle(() => {
      if (!writes) throw new WritesNotAllowed(operation);
      return work();
    });
  const one = (operation: string, id: string) =>
    write(operation, async () => {
      await soap.counted(operation, id, (value) => value === "1");
      return null;
    });
  const invoiceAct = (path: string, id: string) =>
    write(path, async () => {
      await json.post(path, { INVOICE: { ID: Number(id) } });
      return null;
    });

  return {
    lookupTin: (tin) =>
      settle(async () => {
        const data = await json.post("/Org/GetOrgInfoByTin", { Tin: tin.trim() });
        return {
          tin: String(pick(data, "Tin", "TIN") ?? tin.trim()),
          name: String(pick(data, "Name", "NAME") ?? ""),
          address: String(pick(data, "Address", "ADDRESS") ?? ""),
          isVatPayer: truthy(pick(data, "IsVatPayer", "ISVATPAYER")),
        };
      }),
    saveInvoice: (draft, key) =>
      write("SaveInvoice", async () => {
        const invoice = invoiceRecord(draft, credential.tin);
        const data = await json.post("/Invoice/SaveInvoice", { INVOICE: invoice, TransactionId: key });
        const id = numberText(pick(data, "INVOICE_ID"));
        if (id === null) throw new Error("SaveInvoice returned no INVOICE_ID");
        return { ref: id };
      }),
    activateInvoice: (id, key) =>
      write("ActivateInvoice", async () => {
        const data = await json.post("/Invoice/ActivateInvoice", {
          INVOICE: { ID: Number(id) },
          TransactionId: key,
        });
        return { number: numberText(pick(data, "INV_NUMBER", "INVOICE_NUMBER")) };
      }),
    deleteInvoice: (id) => invoiceAct("/Invoice/DeleteInvoice", id),
    cancelInvoice: (id) => invoiceAct("/Invoice/CancelInvoice", id),
    readInvoice: (id) =>
      settle(async () => {
        const data = await json.post("/Invoice/GetInvoice", {
          InvoiceID: Number(id),
          InvoiceNumber: 0,
          parentInvoiceID: 0,
        });
        const invoice = pick(data, "INVOICE") ?? data;
        if (typeof invoice !== "object" || invoice === null || !numberText(pick(invoice, "ID")))
          return { status: "unknown", number: null } satisfies DocumentRead;
        const number = numberText(pick(invoice, "INV_NUMBER"));
        if (Number(pick(invoice, "SELLER_ACTION")) === -1) return { status: "cancelled", number };
        if (Number(pick(invoice, "BUYER_ACTION")) < 0) return { status: "refused", number };
        return { status: "issued", number } satisfies DocumentRead;
      }),
    saveWaybill: (draft) =>
      write("save_waybill", async () => {
        const waybill = waybillRecord(draft, credential.unId);
        const result = await soap.withStatus("save_waybill", { waybill: { WAYBILL: waybill } });
        const inner = child(result, "RESULT") ?? result;
        const id = numberText(textOf(child(inner, "ID")) ?? textOf(child(inner, "WAYBILL_ID")));
        if (id === null) throw new Error("save_waybill returned no id");
        return { ref: id };
      }),
    sendWaybill: (id) =>
      write("send_waybill", async () => {
        const number = await soap.counted("send_waybill", id, (value) => {
          const code = Number(value);
          return value !== "" && (!Number.isFinite(code) || code > 0);
        });
        return { number: numberText(number) };
      }),
    closeWaybill: (id) => one("close_waybill", id),
    deleteWaybill: (id) => one("del_waybill", id),
    cancelWaybill: (id) => one("ref_waybill", id),
    readWaybill: (id) =>
      settle(async () => {
        const result = await soap.withStatus("get_waybill", { waybill_id: id });
        const waybill = child(result, "WAYBILL") ?? result;
        if (!numberText(textOf(child(waybill, "ID"))))
          return { status: "unknown", number: null } as DocumentRead;
        const serviceStatus = Number(textOf(child(waybill, "STATUS")));
        const number = numberText(textOf(child(waybill, "WAYBILL_NUMBER")));
        const status: ReadStatus =
          serviceStatus === -1 || serviceStatus === -2
            ? "cancelled"
            : truthy(textOf(child(waybill, "IS_CONFIRMED")))
              ? "confirmed"
              : "issued";
        return { status, number, serviceStatus };
      }),
  };
}

/** The facade of the venue's country for the current credential; none without a module or a complete one. */
export function makeB2bService(
  credential: B2bCredential | undefined,
  writes: boolean,
  options?: ServiceOptions,
): B2bService | undefined {
  return hasCountryModule(readB2bSettings().country) && credential && isCredentialComplete(credential)
    ? revenueService(credential, writes, options)
    : undefined;
}

// ---- Accounts -------------------------------------------------------------------------------------------

export interface ServiceUserTest {
  unId: string;
  tin: string;
  invoicesError: string | null;
}

/** The connection test of a service user, who need not be stored yet. */
export function testServiceUser(
  su: string,
  sp: string,
  { transport = relayTransport, now = Date.now }: ServiceOptions = {},
): Promise<ServiceResult<ServiceUserTest>> {
  const soap = new SoapClient(transport, { su, sp });
  return settle(async () => {
    const { result, response } = await soap.call("chek_service_user", {});
    const unId = textOf(child(response, "un_id")) ?? "";
    if (!truthy(textOf(result)) || unId === "" || unId === "0")
      throw new ServiceError(-1, "the service user was not accepted");
    const { result: tinResult } = await soap.call("get_tin_from_un_id", { un_id: unId });
    const tin = textOf(tinResult) ?? "";
    if (tin === "") throw new Error("the service user has no taxpayer number");
    let invoicesError: string | null = null;
    try {
      // Signed in without a token, as a user who wants a second factor is, no invoice can be issued.
      const { token, wantsSecondFactor } = await new JsonClient(transport, { su, sp }, now).authenticate();
      if (!token) invoicesError = whyNoToken(wantsSecondFactor);
    } catch (error) {
      invoicesError = messageOf(error);
    }
    return { unId, tin, invoicesError };
  });
}

/** Creates a service user with the venue's main login, which is used for this call alone. */
export function createServiceUser(
  main: { user: string; password: string },
  created: { su: string; sp: string },
  label: string,
  { transport = relayTransport }: ServiceOptions = {},
): Promise<ServiceResult<null>> {
  const soap = new SoapClient(transport, created);
  return settle(async () => {
    const { result } = await soap.call("what_is_my_ip", {}, { signed: false });
    const { result: made } = await soap.call(
      "create_service_user",
      {
        user_name: main.user,
        user_password: main.password,
        ip: textOf(result) ?? "",
        name: label,
        su: created.su,
        sp: created.sp,
      },
      { signed: false },
    );
    // The service answers false, and makes nobody, for a main login it does not take.
    if (!truthy(textOf(made))) throw new ServiceError(-1, "the main login was not accepted");
    return null;
  });
}
