// The venue's mail server, stood in for by the aiosmtpd script of tests/support: it keeps what arrives, and
// Python's own mail parser reads it back.

import { type ChildProcess, execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { ROOT } from "./host.ts";

export interface ParsedMail {
  messageId: string;
  from: string;
  to: string;
  subject: string;
  text: string;
  attachments: { filename: string; type: string; bytes: Buffer }[];
}

const PARSE = `
import base64, email, email.policy, json, sys
message = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=email.policy.default)
body = message.get_body(preferencelist=("plain",))
print(json.dumps({
  "messageId": str(message["Message-ID"] or ""), "from": str(message["From"]), "to": str(message["To"]),
  "subject": str(message["Subject"]), "text": body.get_content() if body else "",
  "attachments": [{"filename": part.get_filename(), "type": part.get_content_type(),
                   "base64": base64.b64encode(part.get_payload(decode=True)).decode()}
                  for part in message.iter_attachments()]}))
`;

export class MailStandIn {
  readonly dir = mkdtempSync(join(tmpdir(), "tessaron-mail-"));
  port = 0;
  private child: ChildProcess | undefined;

  async start(options: string[] = []): Promise<this> {
    const script = join(ROOT, "tests/support/mail-server/mail_server.py");
    const child = spawn("/usr/bin/python3", [script, "--dir", this.dir, ...options], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    this.child = child;
    const line = await createInterface(child.stdout)[Symbol.asyncIterator]().next();
    if (line.done) throw new Error("the mail stand-in did not start");
    this.port = JSON.parse(line.value).port;
    return this;
  }

  /** The options that make a host trust the stand-in's authority. */
  get hostOptions(): string[] {
    return ["--trust-authority", join(this.dir, "authority.pem")];
  }

  messages(): ParsedMail[] {
    const folder = join(this.dir, "messages");
    if (!existsSync(folder)) return [];
    return readdirSync(folder).map((file) => {
      const parsed = JSON.parse(
        execFileSync("/usr/bin/python3", ["-c", PARSE, join(folder, file)]).toString(),
      );
      return {
        ...parsed,
        attachments: parsed.attachments.map(({ base64, ...rest }: { base64: string }) => ({
          ...rest,
          bytes: Buffer.from(base64, "base64"),
        })),
      };
    });
  }

  envelopes(): { from: string; to: string[]; tls: boolean; user: string | null }[] {
    const file = join(this.dir, "envelopes.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8")
      .trim()
      .split("\n")
      .map((line) => JSON.parse(line));
  }

  stop() {
    this.child?.kill();
    rmSync(this.dir, { recursive: true, force: true });
  }
}
