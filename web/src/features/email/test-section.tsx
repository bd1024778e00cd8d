// A test message through the chosen path: queued like a receipt, sent at once, and what became of it, once its own
// send is over or the mail server has kept it waiting too long, shown and kept on this terminal for the next visit.

import { useEffect, useState } from "react";
import { sleep } from "@/base/sleep";
import { useDates } from "@/domain/dates";
import { drainEmailOutbox } from "@/domain/email/drain";
import { mailFailureText } from "@/domain/email/mail-failure";
import { isPlausibleEmailAddress } from "@/domain/email/message";
import { queueDocumentEmail } from "@/domain/email/outbox";
import { loadFreshEmailSettings } from "@/domain/email/settings";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { useSignedInStaff } from "@/domain/session";
import { t, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type EmailOutboxRow } from "@/native/bindings.gen";
import { getItem, setItem } from "@/native/store";
import { RecipientInput } from "@/parts/email/recipient";
import { momentOf, statusWord } from "@/parts/email/status";
import { Button, FormRow, FormSection } from "@/ui";
import { SAMPLE_TOTAL_MINOR, testMessageInput } from "./sample-message";
import { useWordingLanguage } from "./wording-language";

const RESULT_KEY = "email_test_result";

/** The test message's attachment: a PDF of one blank page, whole, so that any mail program opens it. */
async function placeholderPdf(): Promise<Uint8Array> {
  const { jsPDF } = await import("jspdf");
  return new Uint8Array(new jsPDF().output("arraybuffer"));
}

/**
 * How long Send test waits for what became of its message: the ten seconds that the mail server has to answer
 * each step, and a little more. Past it the message may still stand behind others in the outbox, each waiting
 * on a server that says nothing.
 */
export const TEST_PATIENCE_MS = 15_000;
const LOOK_EVERY_MS = 500;

async function rowOf(id: string, recipient: string): Promise<EmailOutboxRow | undefined> {
  const rows = await unwrap(
    commands.emailOutboxList({ filter: { status: null, kind: null, recipient }, limit: 5, offset: 0 }),
  );
  return rows.find((row) => row.id === id);
}

/** Whether a send of the row is over: it went, failed for good, or waits to be tried again. */
const tried = (row: EmailOutboxRow | undefined) =>
  !!row && (row.status !== "pending" || row.lastError !== null);

/**
 * Starts a pass and answers the queued message once its own send is over, whatever the pass does after it, or
 * once the pass is over without it. Nothing when neither comes within `patienceMs`.
 */
export async function outcomeOf(
  queued: Pick<EmailOutboxRow, "id" | "recipient">,
  pass: () => Promise<unknown>,
  patienceMs = TEST_PATIENCE_MS,
): Promise<EmailOutboxRow | undefined> {
  let passOver = false;
  void pass().finally(() => {
    passOver = true;
  });
  const until = Date.now() + patienceMs;
  for (;;) {
    const over = passOver;
    const row = await rowOf(queued.id, queued.recipient);
    if (tried(row) || over) return row;
    if (Date.now() >= until) return undefined;
    await sleep(LOOK_EVERY_MS);
  }
}

function outcomeLine(row: EmailOutboxRow | undefined): string {
  if (!row) return t("tessaron.email.test_no_answer");
  const when = momentOf(row.sentAt ?? row.requestedAt);
  return `${statusWord(row.status)} · ${when}${row.lastError ? ` — ${mailFailureText(row.lastError)}` : ""}`;
}

export function TestSection({ configured }: { configured: boolean }) {
  const tEmail = useT("tessaron.email");
  const staff = useSignedInStaff();
  const [language] = useWordingLanguage();
  const dates = useDates();
  const money = useMoney();
  const [address, setAddress] = useState("");
  const [running, setRunning] = useState(false);
  const [result, setResult] = useState<string>();

  useEffect(() => {
    void getItem<string>(RESULT_KEY).then((saved) => typeof saved === "string" && setResult(saved));
  }, []);

  async function send() {
    setRunning(true);
    let line: string;
    try {
      const settings = await loadFreshEmailSettings();
      const recipient = address.trim();
      const queued = await queueDocumentEmail(
        testMessageInput({
          recipient,
          language,
          sender: settings.sender,
          templates: settings.templates,
          date: dates.date(Date.now()),
          total: money(SAMPLE_TOTAL_MINOR),
          pdf: await placeholderPdf(),
        }),
        { variant: `test-${Date.now()}`, requestedBy: staff?.id ?? "" },
      );
      // A pass that begins once the message is queued; the button waits for this message alone.
      line = outcomeLine(await outcomeOf(queued, drainEmailOutbox));
    } catch (error) {
      line = failureText(error, tEmail("send_failed"));
    }
    setResult(line);
    setRunning(false);
    await setItem(RESULT_KEY, line);
  }

  return (
    <FormSection title={tEmail("test_title")} description={tEmail("test_hint")}>
      <FormRow label={tEmail("test_address")}>
        {/* On a phone the address takes the whole line, Send test under it. */}
        <div className="flex gap-2 narrow:flex-col">
          <RecipientInput value={address} onValueChange={setAddress} />
          <Button
            variant="outline"
            disabled={!isPlausibleEmailAddress(address) || !configured || running}
            busy={running}
            onClick={send}
          >
            {tEmail("test_send")}
          </Button>
        </div>
      </FormRow>
      {result && (
        <p role="status" className="break-words px-4 py-3 text-caption">
          {result}
        </p>
      )}
    </FormSection>
  );
}
