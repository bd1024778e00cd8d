// The About card's part that tells whether this build is current, and installs the next one.

import { useEffect, useState } from "react";
import { useDates } from "@/domain/dates";
import { useIsMaster } from "@/domain/device";
import { useCan } from "@/domain/session";
import { readServiceGate, type ServiceGate } from "@/domain/update/gate";
import { useUpdatePossible } from "@/domain/update/possible";
import { checkForUpdate, installUpdate, isBusy, useUpdateState } from "@/domain/update/state";
import { refusalText, useT } from "@/i18n";
import { PageLink } from "@/parts/page-link";
import { Banner, Button, cn, confirm } from "@/ui";
import { statusLine } from "./panel-status";

/** Read again whenever another version is offered; undefined until it has been read. */
function useGateFor(version: string | undefined): ServiceGate | undefined {
  const [gate, setGate] = useState<{ version: string; gate: ServiceGate }>();
  useEffect(() => {
    if (!version) return;
    let isMounted = true;
    void readServiceGate().then((read) => isMounted && setGate({ version, gate: read }));
    return () => {
      isMounted = false;
    };
  }, [version]);
  return gate && gate.version === version ? gate.gate : undefined;
}

function gateWarning(gate: ServiceGate | undefined, t: ReturnType<typeof useT>): string | undefined {
  switch (gate?.kind) {
    case "register_open":
      return t("gate_register");
    case "open_orders":
      return t("gate_orders", { count: gate.count });
    case "unread":
      return t("gate_unread");
    default:
      return undefined;
  }
}

/** The About card's update part: what this build can do about updates, and whether one is on offer. */
export function UpdatePanel() {
  const isPossible = useUpdatePossible();
  if (isPossible === undefined) return null;
  return isPossible ? <UpdateStatus /> : <NoSelfUpdate />;
}

/** A build made without a maker's key: it says so, and how it is updated instead. */
function NoSelfUpdate() {
  const t = useT("update");
  return (
    <div role="status" className="flex w-full max-w-md flex-col gap-1 text-center text-body text-fg-muted">
      <p className="font-semibold">{t("no_key")}</p>
      <p className="text-caption">{t("no_key_hint")}</p>
    </div>
  );
}

function UpdateStatus() {
  const t = useT("update");
  const dates = useDates();
  const state = useUpdateState((update) => update.state);
  const [isActing, setActing] = useState(false);
  const offered = state.phase === "available" ? state : undefined;
  const warning = gateWarning(useGateFor(offered?.version), t);
  const line = statusLine(state, (at) => dates.time(new Date(at).toISOString()));
  const isDisabled = isBusy(state) || isActing;
  // Where no server is set, the way to the field that sets one, below under Advanced; only the master keeps
  // it, and only someone who may change it is led there.
  const isMaster = useIsMaster();
  const mayWrite = useCan("venue.write");

  async function act(work: () => Promise<unknown>) {
    setActing(true);
    await work().finally(() => setActing(false));
  }

  // What is open at the tap decides: a register may have opened since the offer was read.
  const install = () =>
    act(async () => {
      const openNow = gateWarning(await readServiceGate(), t);
      const agreed =
        !openNow ||
        (await confirm({
          title: t("install_anyway_title"),
          description: openNow,
          confirmLabel: t("install_anyway"),
        }));
      if (agreed) await installUpdate();
    });

  return (
    <div className="flex w-full max-w-md flex-col items-center gap-3 text-center">
      <div
        role="status"
        className={cn("text-body", line.isWarning ? "text-status-warn-fg" : "text-fg-muted")}
      >
        <p className={cn(line.isWarning && "font-semibold")}>{t(line.key, line.values)}</p>
        {line.detail && <p className="select-text text-caption">{refusalText(line.detail, "failed")}</p>}
      </div>
      {offered?.notes && (
        <p className="w-full select-text whitespace-pre-line rounded-lg bg-fg/5 px-4 py-3 text-start text-caption">
          {offered.notes}
        </p>
      )}
      {offered && warning && (
        <Banner tone="warn" className="w-full text-start">
          {warning}
        </Banner>
      )}
      <div className="flex flex-wrap justify-center gap-2">
        {offered && (
          <Button disabled={isDisabled} onClick={() => void install()}>
            {t("install")}
          </Button>
        )}
        <Button variant="outline" disabled={isDisabled} onClick={() => void act(checkForUpdate)}>
          {t("check")}
        </Button>
        {line.key === "unconfigured" && isMaster && mayWrite && (
          <PageLink page="about" highlight={t("server")}>
            {t("server")}
          </PageLink>
        )}
      </div>
    </div>
  );
}
