// A stand-in for the four e-mail sending services' HTTP APIs (Resend, SendGrid, Postmark, Mailgun), over HTTPS
// under a test authority, and a recorder of what reaches them.
//
// `tessaron-headless` sends their real hosts here with `--reach HOST=PORT` and trusts the authority with
// `--trust-authority FILE`; `host.outsideReach = services.reach` sets both before the host starts. Each test file
// starts its own on a free port and scripts it from the test:
//
//   const services = await startSendingServices();
//   host.outsideReach = services.reach;
//   services.answerNext("resend", { status: 422, body: { message: "Invalid `from` field." } });
//   services.answerNext("mailgun", { hang: true });                  // an answer that never comes
//   services.answerNext("sendgrid", { drop: true });                 // the connection cut, nothing answered
//   services.answerNext("postmark", { delayMs: 2000 });              // its own answer, late
//   services.requests                 // every request: service, method, host, path, headers, body, json, form
//   await services.stop();
//
// Unscripted, each answers as the service does when it accepts a message, with an id of its own. Mailgun's
// multipart form is read back with busboy, its attachment's bytes included.

import { execFileSync } from "node:child_process";
import { randomUUID } from "node:crypto";
import { once } from "node:events";
import { mkdtempSync, readFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer } from "node:https";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import busboy from "busboy";

export const SERVICES = ["resend", "sendgrid", "postmark", "mailgun"] as const;
export type Service = (typeof SERVICES)[number];

/** The hosts each service's adapter calls, as the services publish them. */
export const SERVICE_HOSTS: Record<Service, string[]> = {
  resend: ["api.resend.com"],
  sendgrid: ["api.sendgrid.com"],
  postmark: ["api.postmarkapp.com"],
  mailgun: ["api.mailgun.net", "api.eu.mailgun.net"],
};

export type Scripted = {
  status?: number;
  headers?: Record<string, string>;
  /** An object is sent as JSON. */
  body?: unknown;
  delayMs?: number;
  hang?: boolean;
  drop?: boolean;
};

export type FormFile = { field: string; filename: string; mimeType: string; bytes: Buffer };

export type RecordedRequest = {
  service: Service | undefined;
  method: string;
  host: string;
  path: string;
  headers: IncomingMessage["headers"];
  body: Buffer;
  /** When the body was JSON. */
  json?: unknown;
  /** When the body was a multipart form: its fields (a name may repeat) and files. */
  form?: { fields: [string, string][]; files: FormFile[] };
};

export type TestAuthority = { folder: string; authority: string; certificate: string; key: string };

/**
 * The test authority and a server certificate that it signs for the outside services' hosts, made with openssl by
 * the mail server stand-in, which then shares them.
 */
export function makeTestAuthority(
  folder = mkdtempSync(join(tmpdir(), "tessaron-authority-")),
): TestAuthority {
  const script = resolve(import.meta.dirname, "../mail-server/mail_server.py");
  execFileSync("/usr/bin/python3", [script, "--dir", folder, "--certificates-only"]);
  return {
    folder,
    authority: join(folder, "authority.pem"),
    certificate: join(folder, "good.pem"),
    key: join(folder, "good-key.pem"),
  };
}

/** The answer each service gives to a message that it accepts. */
function accepted(service: Service, request: RecordedRequest): Scripted {
  const id = randomUUID();
  switch (service) {
    case "resend":
      return { status: 200, body: { id } };
    case "sendgrid":
      return { status: 202, headers: { "x-message-id": id.replaceAll("-", "").slice(0, 22) } };
    case "postmark":
      return {
        status: 200,
        body: { To: "", SubmittedAt: new Date().toISOString(), MessageID: id, ErrorCode: 0, Message: "OK" },
      };
    case "mailgun": {
      const domain = request.path.split("/")[2] ?? "example.com";
      return { status: 200, body: { id: `<${id}@${domain}>`, message: "Queued. Thank you." } };
    }
  }
}

/** The route a service takes a message on; anything else is answered 404. */
function sendsMail(service: Service, method: string, path: string): boolean {
  if (method !== "POST") return false;
  switch (service) {
    case "resend":
      return path === "/emails";
    case "sendgrid":
      return path === "/v3/mail/send";
    case "postmark":
      return path === "/email";
    case "mailgun":
      return /^\/v3\/[^/]+\/messages$/.test(path);
  }
}

function readForm(request: RecordedRequest): Promise<RecordedRequest["form"]> {
  return new Promise((done, fail) => {
    const form: NonNullable<RecordedRequest["form"]> = { fields: [], files: [] };
    const parser = busboy({ headers: request.headers });
    parser.on("field", (name, value) => form.fields.push([name, value]));
    parser.on("file", (field, stream, info) => {
      const pieces: Buffer[] = [];
      stream.on("data", (piece: Buffer) => pieces.push(piece));
      stream.on("end", () =>
        form.files.push({
          field,
          filename: info.filename ?? "",
          mimeType: info.mimeType,
          bytes: Buffer.concat(pieces),
        }),
      );
    });
    parser.on("close", () => done(form));
    parser.on("error", fail);
    parser.end(request.body);
  });
}

export async function startSendingServices(authority: TestAuthority = makeTestAuthority()) {
  const requests: RecordedRequest[] = [];
  const scripts = new Map<Service, Scripted[]>();
  const hung = new Set<ServerResponse>();

  const serviceOf = (host: string): Service | undefined =>
    SERVICES.find((service) => SERVICE_HOSTS[service].includes(host));

  async function answer(incoming: IncomingMessage, response: ServerResponse) {
    const pieces: Buffer[] = [];
    for await (const piece of incoming) pieces.push(piece as Buffer);
    const host = (incoming.headers.host ?? "").replace(/:\d+$/, "");
    const path = (incoming.url ?? "/").split("?")[0] ?? "/";
    const request: RecordedRequest = {
      service: serviceOf(host),
      method: incoming.method ?? "",
      host,
      path,
      headers: incoming.headers,
      body: Buffer.concat(pieces),
    };
    const type = incoming.headers["content-type"] ?? "";
    if (type.startsWith("application/json"))
      request.json = JSON.parse(request.body.toString("utf8") || "null");
    if (type.startsWith("multipart/form-data")) request.form = await readForm(request);
    requests.push(request);

    const service = request.service;
    const scripted = service ? scripts.get(service)?.shift() : undefined;
    if (scripted?.hang) {
      hung.add(response);
      return;
    }
    if (scripted?.drop) {
      response.socket?.destroy();
      return;
    }
    if (scripted?.delayMs) await new Promise((wait) => setTimeout(wait, scripted.delayMs));
    const reply: Scripted =
      scripted ??
      (service && sendsMail(service, request.method, path)
        ? accepted(service, request)
        : { status: 404, body: { message: "not found" } });
    const body =
      reply.body === undefined
        ? ""
        : typeof reply.body === "string"
          ? reply.body
          : JSON.stringify(reply.body);
    response.writeHead(reply.status ?? 200, {
      ...(typeof reply.body === "object" ? { "content-type": "application/json; charset=utf-8" } : {}),
      ...reply.headers,
    });
    response.end(body);
  }

  const server = createServer(
    { cert: readFileSync(authority.certificate), key: readFileSync(authority.key) },
    (incoming, response) => {
      answer(incoming, response).catch((error) => {
        response.writeHead(500).end(String(error));
      });
    },
  );
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  const port = (server.address() as AddressInfo).port;

  return {
    port,
    authority,
    requests,
    /** The headless host's options that send every service's hosts here and trust the authority. */
    reach: [
      ...Object.values(SERVICE_HOSTS)
        .flat()
        .flatMap((host) => ["--reach", `${host}=${port}`]),
      "--trust-authority",
      authority.authority,
    ],
    answerNext(service: Service, scripted: Scripted) {
      scripts.set(service, [...(scripts.get(service) ?? []), scripted]);
    },
    async stop() {
      for (const response of hung) response.socket?.destroy();
      server.closeAllConnections();
      server.close();
      await once(server, "close");
    },
  };
}

export type SendingServices = Awaited<ReturnType<typeof startSendingServices>>;
