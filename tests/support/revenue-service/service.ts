// The revenue service as the tests need it: the SOAP interface of waybills and accounts, the JSON interface
// of taxpayers and invoices with bearer tokens, and the faults a test scripts. It keeps what it was asked to
// do in a ledger, and answers a repeated save or activate under the same transaction id with the first result.

import { type Transport, TransportFailure } from "../../../web/src/services/revenue/service";
import { parseXml, type XmlNode } from "../../../web/src/services/revenue/xml";

export const SOAP_PATH = "/WayBillService/WayBillService.asmx";
export const JSON_PREFIX = "/api";

export interface StandInRequest {
  path: string;
  headers: Record<string, string | undefined>;
  body: string;
}

export type StandInAnswer =
  | { kind: "answer"; status: number; contentType: string; body: string }
  /** No answer at all, before or after the work. */
  | { kind: "silence" }
  | { kind: "dropped" };

/**
 * What the next call of an operation meets. `dropped` does the work and then closes the connection; `held` does
 * it and never answers, so that a test can bring the caller down between the service's acceptance and its mark.
 */
export type Fault =
  | { code: number }
  | { soapFault: string }
  | { status: number; body?: string }
  | "silence"
  | "unreadable"
  | "dropped"
  | "held";

export interface ServiceUser {
  su: string;
  sp: string;
  unId: string;
  tin: string;
  invoices?: boolean;
  secondFactor?: boolean;
  /** A main login, which may create service users. */
  main?: boolean;
}

export interface Taxpayer {
  tin: string;
  name: string;
  address: string;
  vat: boolean;
}

export interface StandInInvoice {
  id: number;
  record: Record<string, unknown>;
  state: "saved" | "active" | "deleted";
  number?: string;
  sellerAction: number;
  buyerAction: number;
}

export interface StandInWaybill {
  id: number;
  record: XmlNode;
  /** 0 saved, 1 active, 2 completed, -1 deleted, -2 cancelled. */
  status: number;
  number?: string;
  confirmed: boolean;
}

export interface LedgerEntry {
  api: "soap" | "json";
  operation: string;
  id?: number;
  transactionId?: string;
  /** `done` when the work happened now, `repeated` when a transaction id answered its first result. */
  outcome: "done" | "repeated" | "refused" | "fault";
}

const ERROR_TEXTS: Record<number, string> = {
  [-7]: "the service is busy, try again later",
  [-100]: "the service user or password is wrong",
  [-1001]: "the waybill has already been sent",
  [-1002]: "the waybill cannot be changed in its present state",
  [-1003]: "the buyer's taxpayer number is not registered",
  [-2001]: "the invoice cannot be changed in its present state",
  0: "the waybill could not be sent",
};

const SOAP_NS = "http://schemas.xmlsoap.org/soap/envelope/";
const OWN_NS = "http://tempuri.org/";

const escapeText = (text: string) =>
  text.replace(
    /[&<>"']/g,
    (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&apos;" })[c] ?? c,
  );

function soapAnswer(operation: string, inner: string, status = 200): StandInAnswer {
  return {
    kind: "answer",
    status,
    contentType: "text/xml; charset=utf-8",
    body:
      `<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="${SOAP_NS}"><soap:Body>` +
      `<${operation}Response xmlns="${OWN_NS}">${inner}</${operation}Response></soap:Body></soap:Envelope>`,
  };
}

const result = (operation: string, value: string) => `<${operation}Result>${value}</${operation}Result>`;

function soapFault(text: string, status = 500): StandInAnswer {
  return {
    kind: "answer",
    status,
    contentType: "text/xml; charset=utf-8",
    body:
      `<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="${SOAP_NS}"><soap:Body><soap:Fault>` +
      `<faultcode>soap:Client</faultcode><faultstring>${escapeText(text)}</faultstring></soap:Fault>` +
      "</soap:Body></soap:Envelope>",
  };
}

function json(value: unknown, status = 200): StandInAnswer {
  return { kind: "answer", status, contentType: "application/json", body: JSON.stringify(value) };
}

const jsonError = (code: number) =>
  json({ STATUS: { ID: code, TEXT: ERROR_TEXTS[code] ?? `error ${code}` } });

function text(node: XmlNode | XmlNode[] | undefined, name: string): string {
  const one = Array.isArray(node) ? node[0] : node;
  if (one === undefined || typeof one === "string") return "";
  const found = one[name];
  const first = Array.isArray(found) ? found[0] : found;
  return typeof first === "string" ? first : "";
}

function node(parent: XmlNode | undefined, name: string): XmlNode | undefined {
  if (parent === undefined || typeof parent === "string") return undefined;
  const found = parent[name];
  return Array.isArray(found) ? found[0] : found;
}

function afterWork(fault: Fault | undefined, answer: StandInAnswer): StandInAnswer {
  if (fault === "dropped") return { kind: "dropped" };
  if (fault === "held") return { kind: "silence" };
  return answer;
}

export class RevenueServiceStandIn {
  users: ServiceUser[] = [];
  taxpayers = new Map<string, Taxpayer>();
  invoices = new Map<number, StandInInvoice>();
  waybills = new Map<number, StandInWaybill>();
  ledger: LedgerEntry[] = [];
  /** Every request as it came, for the tests that look for what must never be sent. */
  requests: StandInRequest[] = [];
  /** How long a token lives, in seconds. */
  tokenSeconds = 1800;
  now: () => number = Date.now;

  private faults = new Map<string, Fault[]>();
  private tokens = new Map<string, { user: ServiceUser; expires: number }>();
  private transactions = new Map<string, unknown>();
  private nextId = 1000;
  private nextNumber = 1;

  /** The next calls of an operation meet these faults, one each, in order. */
  script(operation: string, ...faults: Fault[]) {
    this.faults.set(operation, [...(this.faults.get(operation) ?? []), ...faults]);
  }

  /** How many times the ledger shows an operation done (not repeated or refused). */
  done(operation: string): number {
    return this.ledger.filter((entry) => entry.operation === operation && entry.outcome === "done").length;
  }

  handle(request: StandInRequest): StandInAnswer {
    this.requests.push(request);
    if (request.path === SOAP_PATH) return this.soap(request);
    if (request.path.startsWith(`${JSON_PREFIX}/`)) return this.json(request);
    return { kind: "answer", status: 404, contentType: "text/plain", body: "not found" };
  }

  private takeFault(operation: string): Fault | undefined {
    return this.faults.get(operation)?.shift();
  }

  /** A scripted fault's answer; `dropped` is left to the caller, which does the work first. */
  private faultAnswer(api: "soap" | "json", operation: string, fault: Fault): StandInAnswer | undefined {
    if (fault === "dropped" || fault === "held") return undefined;
    this.ledger.push({ api, operation, outcome: "fault" });
    if (fault === "silence") return { kind: "silence" };
    if (fault === "unreadable")
      return { kind: "answer", status: 200, contentType: "text/html", body: "<html><body>maintenance" };
    if ("status" in fault)
      return { kind: "answer", status: fault.status, contentType: "text/plain", body: fault.body ?? "" };
    if ("soapFault" in fault) return soapFault(fault.soapFault);
    if (api === "json") return jsonError(fault.code);
    const withStatus = operation === "save_waybill" || operation === "get_waybill";
    const value = withStatus ? `<RESULT><STATUS>${fault.code}</STATUS></RESULT>` : String(fault.code);
    return soapAnswer(operation, result(operation, value));
  }

  private soap(request: StandInRequest): StandInAnswer {
    const body = node(node(parseXml(request.body), "Envelope"), "Body");
    if (body === undefined || typeof body === "string")
      return soapFault("the request is not a SOAP envelope");
    const [operation, parameters] = Object.entries(body)[0] ?? ["", ""];
    const call = Array.isArray(parameters) ? parameters[0] : parameters;
    if (request.headers.soapaction !== `${OWN_NS}${operation}`)
      return soapFault(`wrong SOAPAction for ${operation}`);
    const fault = this.takeFault(operation);
    const early = fault && this.faultAnswer("soap", operation, fault);
    if (early) return early;
    const answer = this.soapOperation(operation, call);
    return afterWork(fault, answer);
  }

  private signedIn(call: XmlNode | undefined): ServiceUser | undefined {
    return this.users.find((user) => user.su === text(call, "su") && user.sp === text(call, "sp"));
  }

  private soapOperation(operation: string, call: XmlNode | undefined): StandInAnswer {
    const ledger = (entry: Omit<LedgerEntry, "api" | "operation">) =>
      this.ledger.push({ api: "soap", operation, ...entry });
    if (operation === "what_is_my_ip") return soapAnswer(operation, result(operation, "127.0.0.1"));
    if (operation === "create_service_user") {
      const main = this.users.find(
        (user) => user.main && user.su === text(call, "user_name") && user.sp === text(call, "user_password"),
      );
      if (!main) {
        ledger({ outcome: "refused" });
        return soapAnswer(operation, result(operation, "false"));
      }
      this.users.push({
        su: text(call, "su"),
        sp: text(call, "sp"),
        unId: main.unId,
        tin: main.tin,
        invoices: true,
      });
      ledger({ outcome: "done" });
      return soapAnswer(operation, result(operation, "true"));
    }
    const user = this.signedIn(call);
    if (operation === "chek_service_user") {
      ledger({ outcome: user ? "done" : "refused" });
      return soapAnswer(
        operation,
        result(operation, user ? "true" : "false") +
          (user ? `<un_id>${user.unId}</un_id><s_user_id>7</s_user_id>` : ""),
      );
    }
    if (operation === "get_error_codes")
      return soapAnswer(
        operation,
        result(
          operation,
          `<ERROR_CODES>${Object.entries(ERROR_TEXTS)
            .map(
              ([id, description]) =>
                `<ERROR_CODE><ID>${id}</ID><TEXT>${escapeText(description)}</TEXT></ERROR_CODE>`,
            )
            .join("")}</ERROR_CODES>`,
        ),
      );
    if (!user) {
      ledger({ outcome: "refused" });
      return soapAnswer(operation, result(operation, "-100"));
    }
    if (operation === "get_tin_from_un_id")
      return soapAnswer(operation, result(operation, text(call, "un_id") === user.unId ? user.tin : ""));

    if (operation === "save_waybill") {
      const waybill = node(node(call, "waybill"), "WAYBILL");
      const buyer = text(waybill, "BUYER_TIN");
      if (buyer && !this.taxpayers.has(buyer)) {
        ledger({ outcome: "refused" });
        return soapAnswer(operation, result(operation, "<RESULT><STATUS>-1003</STATUS></RESULT>"));
      }
      const id = this.nextId++;
      this.waybills.set(id, { id, record: waybill ?? "", status: 0, confirmed: false });
      ledger({ outcome: "done", id });
      return soapAnswer(operation, result(operation, `<RESULT><STATUS>0</STATUS><ID>${id}</ID></RESULT>`));
    }
    const id = Number(text(call, "waybill_id"));
    const waybill = this.waybills.get(id);
    const counted = (ok: boolean, code: number, change: () => void) => {
      if (ok) change();
      ledger({ outcome: ok ? "done" : "refused", id });
      return soapAnswer(operation, result(operation, ok ? "1" : String(code)));
    };
    switch (operation) {
      case "send_waybill": {
        if (waybill?.status !== 0) {
          ledger({ outcome: "refused", id });
          return soapAnswer(operation, result(operation, waybill ? "-1001" : "-1002"));
        }
        waybill.status = 1;
        waybill.number = `0${String(this.nextNumber++).padStart(9, "0")}`;
        ledger({ outcome: "done", id });
        return soapAnswer(operation, result(operation, waybill.number));
      }
      case "close_waybill":
        return counted(waybill?.status === 1, -1002, () => {
          if (waybill) waybill.status = 2;
        });
      case "del_waybill":
        return counted(waybill?.status === 0, -1002, () => {
          if (waybill) waybill.status = -1;
        });
      case "ref_waybill":
        return counted(waybill?.status === 1 || waybill?.status === 2, -1002, () => {
          if (waybill) waybill.status = -2;
        });
      case "get_waybill":
        return soapAnswer(
          operation,
          result(
            operation,
            waybill
              ? `<WAYBILL><ID>${id}</ID><STATUS>${waybill.status}</STATUS><IS_CONFIRMED>${waybill.confirmed ? 1 : 0}` +
                  `</IS_CONFIRMED><WAYBILL_NUMBER>${waybill.number ?? ""}</WAYBILL_NUMBER></WAYBILL>`
              : "",
          ),
        );
      default:
        return soapFault(`unknown operation ${operation}`);
    }
  }

  private json(request: StandInRequest): StandInAnswer {
    const path = request.path.slice(JSON_PREFIX.length);
    let argument: Record<string, unknown>;
    try {
      argument = JSON.parse(request.body) as Record<string, unknown>;
    } catch {
      return json({ message: "the body is not JSON" }, 400);
    }
    const fault = this.takeFault(path);
    const early = fault && this.faultAnswer("json", path, fault);
    if (early) return early;
    const answer = this.jsonOperation(path, argument, request.headers.authorization);
    return afterWork(fault, answer);
  }

  private jsonOperation(
    path: string,
    argument: Record<string, unknown>,
    authorization?: string,
  ): StandInAnswer {
    const ledger = (entry: Omit<LedgerEntry, "api" | "operation">) =>
      this.ledger.push({ api: "json", operation: path, ...entry });
    if (path === "/Users/Authenticate") {
      const user = this.users.find((one) => one.su === argument.USERNAME && one.sp === argument.PASSWORD);
      if (!user) return jsonError(-100);
      if (user.invoices === false)
        return json({ STATUS: { ID: -3, TEXT: "the user has no access to invoices" } });
      if (user.secondFactor) return json({ STATUS: { ID: 0 }, DATA: { PIN_TOKEN: "pin" } });
      const token = `token-${this.tokens.size + 1}-${Math.random().toString(36).slice(2)}`;
      this.tokens.set(token, { user, expires: this.now() + this.tokenSeconds * 1000 });
      ledger({ outcome: "done" });
      return json({ STATUS: { ID: 0 }, DATA: { ACCESS_TOKEN: token, EXPIRES_IN: this.tokenSeconds } });
    }
    const session = this.tokens.get(/^bearer (.+)$/i.exec(authorization ?? "")?.[1] ?? "");
    if (!session || session.expires <= this.now())
      return json({ message: "the access token has expired" }, 401);
    const key = typeof argument.TransactionId === "string" ? argument.TransactionId : undefined;
    const repeated = key !== undefined && this.transactions.get(`${path} ${key}`);
    if (repeated) {
      ledger({ outcome: "repeated", transactionId: key });
      return json(repeated);
    }
    const remember = (answer: unknown, id?: number) => {
      if (key !== undefined) this.transactions.set(`${path} ${key}`, answer);
      ledger({ outcome: "done", id, transactionId: key });
      return json(answer);
    };
    const invoiceId = Number((argument.INVOICE as { ID?: unknown } | undefined)?.ID ?? argument.InvoiceID);
    const invoice = this.invoices.get(invoiceId);
    switch (path) {
      case "/Org/GetOrgInfoByTin": {
        const taxpayer = this.taxpayers.get(String(argument.Tin));
        return json({
          STATUS: { ID: 0 },
          DATA: taxpayer
            ? { Tin: taxpayer.tin, Name: taxpayer.name, Address: taxpayer.address, IsVatPayer: taxpayer.vat }
            : {},
        });
      }
      case "/Invoice/SaveInvoice": {
        const record = argument.INVOICE as Record<string, unknown>;
        if (record.TIN_SELLER !== session.user.tin) return jsonError(-2001);
        const id = this.nextId++;
        this.invoices.set(id, { id, record, state: "saved", sellerAction: 0, buyerAction: 0 });
        return remember({ STATUS: { ID: 0 }, DATA: { INVOICE_ID: id } }, id);
      }
      case "/Invoice/ActivateInvoice": {
        if (invoice?.state !== "saved") return jsonError(-2001);
        invoice.state = "active";
        invoice.number = `EA-${String(this.nextNumber++).padStart(8, "0")}`;
        return remember({ STATUS: { ID: 0 }, DATA: { INV_NUMBER: invoice.number } }, invoice.id);
      }
      case "/Invoice/DeleteInvoice":
        if (invoice?.state !== "saved") return jsonError(-2001);
        invoice.state = "deleted";
        return remember({ STATUS: { ID: 0 }, DATA: true }, invoice.id);
      case "/Invoice/CancelInvoice":
        if (invoice?.state !== "active") return jsonError(-2001);
        invoice.sellerAction = -1;
        return remember({ STATUS: { ID: 0 }, DATA: true }, invoice.id);
      case "/Invoice/GetInvoice":
        return json({
          STATUS: { ID: 0 },
          DATA: {
            INVOICE:
              invoice && invoice.state !== "deleted"
                ? {
                    ID: invoice.id,
                    INV_NUMBER: invoice.number ?? "",
                    SELLER_ACTION: invoice.sellerAction,
                    BUYER_ACTION: invoice.buyerAction,
                  }
                : null,
          },
        });
      default:
        return json({ message: `no route ${path}` }, 404);
    }
  }
}

/** The client's transport straight into a stand-in, for the tests that run without a host. */
export function directTransport(state: RevenueServiceStandIn): Transport {
  return async ({ url, headers, body }) => {
    const answer = state.handle({
      path: new URL(url).pathname,
      headers: Object.fromEntries(headers.map(([name, value]) => [name.toLowerCase(), value])),
      body,
    });
    if (answer.kind !== "answer") throw new TransportFailure("the Revenue Service could not be reached");
    return { ok: answer.status >= 200 && answer.status < 300, status: answer.status, body: answer.body };
  };
}
