// Starts the stand-in mail server of mail_server.py for one test, under the test authority of the sending
// services' stand-in when one is given, so that one `--trust-authority` serves both:
//
//   const mail = await startMailServer({ users: ["till:secret"], authority });
//   mail.port; mail.envelopes(); mail.messages();
//   await mail.stop();

import { type ChildProcess, spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { TestAuthority } from "../sending-services/index.ts";

export type Envelope = { messageId: string; from: string; to: string[]; tls: boolean; user: string | null };

export async function startMailServer(
  options: {
    mode?: "starttls" | "tls" | "plain" | "silent";
    certificate?: "good" | "wrong";
    users?: string[];
    authority?: TestAuthority;
  } = {},
) {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-mail-"));
  const words = [
    resolve(import.meta.dirname, "mail_server.py"),
    "--dir",
    folder,
    "--mode",
    options.mode ?? "starttls",
  ];
  if (options.certificate) words.push("--certificate", options.certificate);
  if (options.authority) words.push("--authority", options.authority.folder);
  for (const user of options.users ?? []) words.push("--user", user);
  const child: ChildProcess = spawn("/usr/bin/python3", words, { stdio: ["ignore", "pipe", "inherit"] });
  if (!child.stdout) throw new Error("the mail server has no output");
  const first = await createInterface(child.stdout)[Symbol.asyncIterator]().next();
  if (first.done) throw new Error("the mail server did not start");
  const { port } = JSON.parse(first.value) as { port: number };

  return {
    port,
    folder,
    authority: options.authority?.authority ?? join(folder, "authority.pem"),
    envelopes(): Envelope[] {
      const file = join(folder, "envelopes.jsonl");
      if (!existsSync(file)) return [];
      return readFileSync(file, "utf8")
        .split("\n")
        .filter(Boolean)
        .map((line) => JSON.parse(line) as Envelope);
    },
    /** Each message once, under its Message-ID, as it arrived. */
    messages(): string[] {
      const messages = join(folder, "messages");
      if (!existsSync(messages)) return [];
      return readdirSync(messages).map((name) => readFileSync(join(messages, name), "latin1"));
    },
    async stop() {
      if (child.kill("SIGKILL")) await once(child, "exit");
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

export type MailServer = Awaited<ReturnType<typeof startMailServer>>;
