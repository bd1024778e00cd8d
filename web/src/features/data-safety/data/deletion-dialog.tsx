import { useState } from "react";
import { useDates } from "@/domain/dates";
import { failureText, rejectionOf } from "@/domain/failures";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { Outstanding } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, ErrorState, Field, Input, LoadingState, Modal, SubmitActions } from "@/ui";
import { useRestartingAct } from "../restarting";
import { outstandingQuery } from "./queries";

/** What a deletion is confirmed with: the venue's name as typed, why, and who signed for it. */
export interface Confirmation {
  confirmVenueName: string;
  reason: string;
  staffId: string;
  pinProof: string;
}

export interface Deletion {
  /** Names its texts. */
  name: string;
  run(confirmation: Confirmation): Promise<unknown>;
}

/** The engine's words when the name typed is not the venue's. */
const NAME_DIFFERS = "the venue name does not match";

const KINDS = ["openOrders", "openRegisterSessions", "pendingCloses", "pendingOfflineCommands"] as const;

const unfinishedKinds = (work: Outstanding) => KINDS.filter((kind) => work[kind] > 0);

/** Shows what is unfinished, then asks for the venue's name, a reason and a PIN. The command checks them all. */
export function DeletionDialog({ deletion, onClose }: { deletion: Deletion; onClose(): void }) {
  const t = useT("tessaron.data");
  const venueName = useSetting(venue.name).trim();
  const { data: work, error, refetch } = useNative(outstandingQuery);
  const [typedName, setTypedName] = useState("");
  const [nameDiffers, setNameDiffers] = useState(false);
  const [reason, setReason] = useState("");
  const { perform, curtain, busy } = useRestartingAct(t(deletion.name), t("deleting"));

  const needsReason = work !== undefined && unfinishedKinds(work).length > 0;
  const isComplete = work && (!venueName || typedName.trim()) && (!needsReason || reason.trim());

  function submit() {
    if (isComplete && !busy)
      void perform(
        (by) =>
          deletion.run({ confirmVenueName: typedName, reason, staffId: by.staffId, pinProof: by.pinProof }),
        (error) => {
          const differs = rejectionOf(error)?.message === NAME_DIFFERS;
          setNameDiffers(differs);
          return differs;
        },
      );
  }

  if (busy) return curtain;
  return (
    <Modal
      title={t(deletion.name)}
      description={t(`${deletion.name}_hint`)}
      onClose={onClose}
      onSubmit={submit}
      footer={
        <SubmitActions
          label={t(`${deletion.name}_confirm`)}
          onCancel={onClose}
          disabled={!isComplete}
          destructive
        />
      }
    >
      {work && <Unfinished work={work} />}
      {!work && (error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />)}
      {venueName && (
        <Field label={t("type_name", { name: venueName })} error={nameDiffers && t("name_differs")}>
          <Input
            value={typedName}
            onValueChange={(typed) => {
              setTypedName(typed);
              setNameDiffers(false);
            }}
          />
        </Field>
      )}
      <Field label={t(needsReason ? "reason" : "reason_optional")} hint={t("reason_hint")}>
        <Input value={reason} onValueChange={setReason} />
      </Field>
    </Modal>
  );
}

function Unfinished({ work }: { work: Outstanding }) {
  const t = useT("tessaron.data.unfinished");
  const dates = work.pendingCloseDates.map(useDates().calendarDate).join(", ");
  const kinds = unfinishedKinds(work);
  if (kinds.length === 0) return <Banner tone="ok">{t("nothing")}</Banner>;
  return (
    <Banner tone="warn" title={t("title")}>
      <ul className="list-inside list-disc">
        {kinds.map((kind) => (
          <li key={kind}>{t(kind, { count: work[kind], dates })}</li>
        ))}
      </ul>
    </Banner>
  );
}
