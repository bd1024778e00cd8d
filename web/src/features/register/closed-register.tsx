// The register between two sessions: the float to open with, and how the last one ended.

import { LockKeyholeOpen } from "lucide-react";
import { useState } from "react";
import { useDates } from "@/domain/dates";
import { useMoneyEntry } from "@/domain/money-entry";
import { useStaffName } from "@/domain/staff";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { AmountPad } from "@/parts/amount-pad";
import { Button, Card, Section, toast, useSingleFlight } from "@/ui";
import { Reconciliation } from "./over-short";
import { sessionsQuery } from "./queries";
import { ReportButton } from "./report-button";

export function ClosedRegister() {
  const t = useT("tessaron.register");
  const entry = useMoneyEntry();
  const [typed, setTyped] = useState("");
  const { run, running } = useSingleFlight();

  async function open() {
    const payload = { openingFloatMinor: entry.parse(typed) ?? 0 };
    if (await submitWithApproval("register.open", payload, t("open"))) toast.success(t("opened_toast"));
  }

  return (
    <div className="flex flex-wrap items-start justify-center gap-5 *:max-w-md *:flex-1 *:basis-80">
      <Section title={t("open_title")} description={t("open_hint", { example: entry.example(100) })}>
        <Card>
          <AmountPad label={t("opening_float")} value={typed} onChange={setTyped} />
          <Button
            size="xl"
            icon={LockKeyholeOpen}
            busy={running !== undefined}
            onClick={() => run("open", open)}
          >
            {t("open")}
          </Button>
        </Card>
      </Section>
      <LastSession />
    </div>
  );
}

function LastSession() {
  const t = useT("tessaron.register");
  const dates = useDates();
  const staffName = useStaffName();
  const last = useNative(sessionsQuery(5)).data?.find((session) => session.closedAt);
  if (!last) return null;

  const closed = { time: dates.dateTime(last.closedAt), name: staffName(last.closedByStaffId ?? "") };
  return (
    <Section title={t("last_session")} description={t("closed_line", closed)}>
      <Card>
        <Reconciliation expectedMinor={last.expectedMinor ?? 0} countedMinor={last.countedMinor ?? 0} />
        <ReportButton kind="z" sessionId={last.sessionId} variant="outline" />
      </Card>
    </Section>
  );
}
