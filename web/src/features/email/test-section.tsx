// A test message through the chosen path: queued like a receipt, sent at once, and what became of it, once its own
// send is over or other messages have kept it waiting too long, shown and kept on this terminal for the next visit.

import { useEffect, useState } from "react";
import { useDates } from "@/domain/dates";
import { mailFailureText } from "@/domain/email/mail-failure";
import { isPlausibleEmailAddress } from "@/domain/email/message";
import { queueDocumentEmail } from "@/domain/email/outbox";
import { loadFreshEmailSettings } from "@/domain/email/settings";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { useSignedInStaff } from "@/domain/session";
import { t, useT } from "@/i18n";
import type { EmailOutboxRow } from "@/native/bindings.gen";
import { getItem, setItem } from "@/native/store";
import { RecipientInput } from "@/parts/email/recipient";
import { mayHaveArrived, momentOf, statusWord } from "@/parts/email/status";
import { drainEmailOutbox, messageInHand } from "@/services/email/drain";
import { Button, FormRow, FormSection } from "@/ui";
import { SAMPLE_TOTAL_MINOR, testMessageInput } from "./sample-message";
import { outcomeOf } from "./test-outcome";
import { useWordingLanguage } from "./wording-language";

const RESULT_KEY = "email_test_result";

/** The test message's attachment: a PDF of one blank page, whole, so that any mail program opens it. */
async function placeholderPdf(): Promise<Uint8Array> {
  const { jsPDF } = await import("jspdf");
  return new Uint8Array(new jsPDF().output("arraybuffer"));
}

function outcomeLine(row: EmailOutboxRow | undefined): string {
  if (!row) return t("tessaron.email.test_no_answer");
  const when = momentOf(row.sentAt ?? row.requestedAt);
  if (mayHaveArrived(row)) return `${t("tessaron.email.status_unconfirmed")} · ${when}`;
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
      line = outcomeLine(await outcomeOf(queued, drainEmailOutbox, messageInHand));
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
