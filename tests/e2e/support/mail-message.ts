// What reached the mail server's stand-in, read back by Python's own mail parser with the attachments' bytes.

import { execFileSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";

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

/** The messages that the stand-in kept, each read by Python's mail parser with its attachments' bytes. */
export function parsedMessages(folder: string): ParsedMail[] {
  const messages = join(folder, "messages");
  if (!existsSync(messages)) return [];
  return readdirSync(messages).map((file) => {
    const parsed = JSON.parse(
      execFileSync("/usr/bin/python3", ["-c", PARSE, join(messages, file)]).toString(),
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
