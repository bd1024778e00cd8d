// The counted close, one step at a time: open orders, count, reconcile, Z report.

import { type ReactNode, useState } from "react";
import { useMoneyEntry } from "@/domain/money-entry";
import { PrintFailure } from "@/domain/printing/jobs";
import { reportPrinter } from "@/domain/printing/printers";
import { services } from "@/domain/services";
import { submitWithApproval } from "@/domain/submit";
import { t, useT } from "@/i18n";
import type { RegisterView } from "@/native/bindings.gen";
import { firstEventOf } from "@/native/events";
import { useNative } from "@/native/query";
import { AmountPad } from "@/parts/amount-pad";
import { Banner, Button, ErrorState, LoadingState, Modal, toast, useSingleFlight } from "@/ui";
import { Reconciliation } from "../over-short";
import { ordersOpenAtCloseQuery } from "../queries";
import { ClosedDialog, type CloseResult } from "./closed-dialog";
import { OpenOrders } from "./open-orders";
import { Steps } from "./steps";
import { useZStep } from "./z-step";

const STEPS = ["open_orders", "count", "reconcile", "z"] as const;

type Step = (typeof STEPS)[number];

/** Prints the Z copy; what went wrong says why beneath, and where no printer here takes reports, where to set one. */
function printZCopy(sessionId: string) {
  const print = services.printZCopy.get();
  if (!print) return;
  const failed = (description: string | undefined) =>
    toast.warning(t("tessaron.register.z_copy_failed"), { description });
  if (!reportPrinter()) {
    failed(t("tessaron.register.z_copy_no_printer"));
    return;
  }
  print(sessionId).catch((error: unknown) =>
    failed(error instanceof PrintFailure ? [error.message, error.hint].filter(Boolean).join(" ") : undefined),
  );
}

export function CloseDialog({ session, onClose }: { session: RegisterView; onClose(): void }) {
  const t = useT();
  const entry = useMoneyEntry();
  const { data: openOrders, error, refetch } = useNative(ordersOpenAtCloseQuery);
  const [reached, setReached] = useState<Step>("open_orders");
  const [note, setNote] = useState("");
  const [typed, setTyped] = useState("");
  const [result, setResult] = useState<CloseResult>();
  const { run, running } = useSingleFlight();
  const z = useZStep(session.sessionId);

  const title = t("tessaron.register.close");
  if (result) return <ClosedDialog session={session} result={result} onClose={onClose} />;
  if (!openOrders) {
    return (
      <Modal title={title} onClose={onClose}>
        {error ? (
          <ErrorState title={t("tessaron.register.load_failed")} onRetry={refetch} />
        ) : (
          <LoadingState />
        )}
      </Modal>
    );
  }

  const hasOpenOrders = openOrders.length > 0;
  const needsNote = hasOpenOrders && note.trim() === "";
  const steps = STEPS.filter((each) => hasOpenOrders || each !== "open_orders");
  // Orders are settled and opened on other devices meanwhile, which takes the first step away or back.
  const step = needsNote ? "open_orders" : (steps.find((each) => each === reached) ?? "count");
  const previous = steps[steps.indexOf(step) - 1];
  const next = steps[steps.indexOf(step) + 1];

  const countedMinor = entry.parse(typed) ?? 0;
  const overShortMinor = countedMinor - session.expectedMinor;
  const busy = running !== undefined;

  async function closeRegister() {
    const report = await z.takeReport();
    if (!report) return;
    const payload = { countedMinor, ...report, openOrdersNote: (hasOpenOrders && note.trim()) || undefined };
    const outcome = await submitWithApproval("register.close", payload, title);
    if (!outcome) return;
    z.recorded();

    const recorded = firstEventOf(outcome.events, "register.closed")?.payload.overShortMinor;
    setResult({ countedMinor, overShortMinor: recorded ?? overShortMinor });
    printZCopy(session.sessionId);
  }

  const ready = {
    open_orders: !needsNote,
    count: entry.parse(typed) !== undefined,
    reconcile: true,
    z: z.ready,
  };
  const reconciliation = <Reconciliation expectedMinor={session.expectedMinor} countedMinor={countedMinor} />;
  const bodies: Record<Step, ReactNode> = {
    open_orders: (
      <OpenOrders
        orders={openOrders}
        note={note}
        onNoteChange={(text) => {
          setReached("open_orders");
          setNote(text);
        }}
      />
    ),
    count: <AmountPad label={t("tessaron.register.counted")} value={typed} onChange={setTyped} />,
    reconcile: (
      <>
        {reconciliation}
        {overShortMinor !== 0 && <Banner tone="warn">{t("tessaron.register.recount_hint")}</Banner>}
      </>
    ),
    z: (
      <>
        {reconciliation}
        {z.body}
      </>
    ),
  };

  return (
    <Modal
      title={title}
      description={t(`tessaron.register.step_${step}_hint`, { example: entry.example(245.5) })}
      showCloseButton={!busy}
      onInteractOutside={(event) => event.preventDefault()}
      onClose={() => busy || onClose()}
      onSubmit={() => (next ? setReached(next) : run("close", closeRegister))}
      footer={
        <>
          <Button variant="outline" disabled={busy} onClick={previous ? () => setReached(previous) : onClose}>
            {step === "reconcile"
              ? t("tessaron.register.recount")
              : t(previous ? "common.back" : "common.cancel")}
          </Button>
          <Button key={step} type="submit" disabled={!ready[step]} busy={busy}>
            {next ? t("common.continue") : z.confirmLabel}
          </Button>
        </>
      }
    >
      <Steps
        labels={steps.map((each) => t(`tessaron.register.step_${each}`))}
        current={steps.indexOf(step)}
      />
      {bodies[step]}
    </Modal>
  );
}
