import type { ReactNode } from "react";
import { createPortal } from "react-dom";
import { services } from "@/domain/services";
import { useAttempt } from "@/domain/use-attempt";
import type { Approval, Permission } from "@/native/bindings.gen";
import { LoadingState } from "@/ui";

/** Answers nothing when the dialog is closed. */
export function askPin(what: string, permission: Permission): Promise<Approval | undefined> | undefined {
  return services.approval.get()?.({ what, permission, mayBeSelf: true });
}

const untilTheRestart = new Promise<never>(() => {});

/**
 * For an act that needs a PIN and ends in a restart. Draw `curtain`: it covers the window from the PIN until
 * the restart, and only a failure lifts it.
 */
export function useRestartingAct(what: string, workingLabel: string) {
  const { busy, attempt } = useAttempt();

  /** `said` shows a failure beside what caused it, answering true; else a notice tells it. */
  async function perform(act: (approval: Approval) => Promise<unknown>, said?: (error: unknown) => boolean) {
    const approval = await askPin(what, "data.reset");
    if (!approval) return;
    await attempt(() =>
      act(approval).then(
        () => untilTheRestart,
        (error: unknown) => {
          if (said?.(error)) return;
          throw error;
        },
      ),
    );
  }

  const curtain: ReactNode =
    busy && createPortal(<LoadingState variant="fullscreen" label={workingLabel} />, document.body);
  return { perform, curtain, busy };
}
