import { CircleCheck, Copy, KeyRound } from "lucide-react";
import { useState } from "react";
import { showFailure } from "@/domain/failures";
import { useSession, useSignedInStaff } from "@/domain/session";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import type { AgentStatus, DeviceView } from "@/native/bindings.gen";
import { PairingCodeView, usePairingCode } from "@/parts/pairing-code";
import { Badge, Button, Card, Disclosure, EmptyState, Section, useIsNarrow } from "@/ui";
import { mintAssistantCode } from "./door";
import { clientConfiguration, pairingRequest } from "./steps";
import { toolsOpenedBy } from "./tools";

/** One thing to paste, with its own button: a selection in a terminal is easy to get wrong. */
function Step({ number, title, text }: { number: number; title: string; text: string }) {
  const t = useT("tessaron.assistants");
  const [copied, setCopied] = useState(false);
  // Without a clipboard (a page that is not a secure context) the text is still there to select.
  const clipboard = globalThis.navigator?.clipboard;
  const copy = () => void clipboard?.writeText(text).then(() => setCopied(true), showFailure);
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center gap-2">
        <span className="flex size-7 shrink-0 items-center justify-center rounded-pill bg-primary-soft font-semibold text-caption text-primary-fg">
          {number}
        </span>
        <span className="min-w-0 flex-1 font-semibold">{title}</span>
        {clipboard && (
          <Button variant="ghost" icon={Copy} onClick={copy}>
            {copied ? t("copied") : t("copy")}
          </Button>
        )}
      </div>
      <pre
        dir="ltr"
        className="select-text overflow-x-auto rounded-lg bg-fg/5 p-3 text-start font-mono text-caption"
      >
        {text}
      </pre>
    </div>
  );
}

/** Whom a code minted now would make the assistant, and what that person's role lets it read. */
function Grant() {
  const t = useT("tessaron.assistants");
  const me = useSignedInStaff();
  const permissions = useSession((session) => session.permissions) ?? [];
  const tools = toolsOpenedBy(permissions);
  const narrow = useIsNarrow();
  const opened = t("tools_opened", { count: tools.length });
  const list = (
    <ul aria-label={t("tools")} className="flex flex-wrap gap-1.5">
      {tools.map((tool) => (
        <li key={tool}>
          <Badge className="narrow:h-auto narrow:min-h-6 narrow:whitespace-normal">{t(`tool_${tool}`)}</Badge>
        </li>
      ))}
    </ul>
  );
  return (
    <div className="flex flex-col gap-2">
      <p>{t("acts_as_you", { name: me?.name ?? "" })}</p>
      {narrow ? (
        <Disclosure label={opened}>{list}</Disclosure>
      ) : (
        <>
          <p className="text-caption text-fg-muted">{opened}</p>
          {list}
        </>
      )}
    </div>
  );
}

const idsOf = (devices: DeviceView[]) => new Set(devices.map(({ id }) => id));

/** `assistants`: those listed now, so that the one that pairs while the code is shown is greeted. */
function Invitation({ status, assistants }: { status: AgentStatus; assistants: DeviceView[] }) {
  const t = useT("tessaron.assistants");
  const [code, mint] = usePairingCode(mintAssistantCode, { atOnce: false });
  const [known, setKnown] = useState(() => idsOf(assistants));
  const { viewOnly } = usePageAccess();
  const port = status.listeningOn;
  const newcomer = assistants.find(({ id, active }) => active && !known.has(id));
  const connect = () => {
    setKnown(idsOf(assistants));
    mint();
  };

  if (port === null) return <p className="text-fg-muted">{t("connect_needs_door")}</p>;
  if (code.state === "none")
    return (
      <div>
        <Button icon={KeyRound} disabled={viewOnly} onClick={connect}>
          {t("show_code")}
        </Button>
      </div>
    );
  if (newcomer)
    return (
      <EmptyState
        icon={CircleCheck}
        tone="ok"
        title={t("connected", { name: newcomer.name })}
        action={
          <Button variant="outline" onClick={connect}>
            {t("connect_another")}
          </Button>
        }
      />
    );
  return (
    <PairingCodeView
      code={code}
      mintAnother={connect}
      lead={<p className="text-fg-muted">{t("code_lead")}</p>}
      timeLeft={(time) => t("code_time_left", { time })}
    >
      {code.state === "live" && (
        <>
          <Step number={1} title={t("step_pair")} text={pairingRequest(port, code.code)} />
          <p className="text-caption text-fg-muted">{t("step_pair_hint")}</p>
          <Step number={2} title={t("step_client")} text={clientConfiguration(port, status.endpointPath)} />
          <p className="text-caption text-fg-muted">{t("step_client_hint")}</p>
        </>
      )}
    </PairingCodeView>
  );
}

export function ConnectSection({ status, assistants }: { status: AgentStatus; assistants: DeviceView[] }) {
  const t = useT("tessaron.assistants");
  return (
    <Section title={t("connect")} description={t("connect_hint")}>
      <Card className="gap-4">
        <Grant />
        <Invitation status={status} assistants={assistants} />
      </Card>
    </Section>
  );
}
