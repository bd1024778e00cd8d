// The form in which a document goes by e-mail: the address it goes to, and the dialog around it that says why
// it cannot go from here, with Cancel and Send.

import { Mail } from "lucide-react";
import { type ReactNode, useState } from "react";
import { useIsMaster } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { t, useT } from "@/i18n";
import type { EmailOutboxRow } from "@/native/bindings.gen";
import { Banner, Button, Input, Modal, toast } from "@/ui";

interface RecipientInputProps {
  value: string;
  onValueChange(value: string): void;
  /** Needed only outside a `Field`. */
  "aria-label"?: string;
}

/** An address to send to, offered nothing from the browser's memory. */
export function RecipientInput(props: RecipientInputProps) {
  const tEmail = useT("tessaron.email");
  return <Input type="email" autoComplete="off" placeholder={tEmail("to_placeholder")} {...props} />;
}

interface EmailSendDialogProps {
  title: string;
  description?: string;
  /** The settings were read and allow no sending: no path, or no sender. */
  unconfigured: boolean;
  /** Everything asked for is there; this device must still be the master. */
  complete: boolean;
  /** Composes and queues the message, and answers it, or nothing when there was nothing to send. */
  send(): Promise<Queued | undefined>;
  /** What a failed send says when its error has nothing to say. */
  failed: string;
  onClose(): void;
  children: ReactNode;
}

/** A message in the master's outbox, and the address it is queued for. */
interface Queued {
  row: EmailOutboxRow;
  recipient: string;
}

/** Mail leaves from the master alone: elsewhere the dialog says so at once and Send stays off. */
export function EmailSendDialog({
  title,
  description,
  unconfigured,
  complete,
  send,
  failed,
  onClose,
  children,
}: EmailSendDialogProps) {
  const tEmail = useT("tessaron.email");
  const tCommon = useT("common");
  const isMaster = useIsMaster();
  const [sending, setSending] = useState(false);

  // Queued, the dialog says where the message went and closes; a failure leaves it open to try again.
  async function onSend() {
    setSending(true);
    try {
      const queued = await send();
      if (queued) {
        tellQueued(queued);
        return onClose();
      }
    } catch (error) {
      toast.error(failureText(error, failed));
    }
    setSending(false);
  }
  return (
    <Modal
      size="sm"
      title={title}
      description={description}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {tCommon("cancel")}
          </Button>
          <Button icon={Mail} disabled={!isMaster || !complete || sending} busy={sending} onClick={onSend}>
            {sending ? tCommon("working") : tEmail("send")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        {!isMaster ? (
          <Banner tone="info">{tEmail("held_not_master")}</Banner>
        ) : (
          unconfigured && <Banner tone="warn">{tEmail("held_not_configured")}</Banner>
        )}
        {children}
      </div>
    </Modal>
  );
}

/** "Sent to" when the outbox answers a message that has already gone, "Queued for" otherwise. */
function tellQueued({ row, recipient: address }: Queued) {
  toast.success(t(`tessaron.email.${row.status === "sent" ? "toast_sent" : "toast_queued"}`, { address }));
}
