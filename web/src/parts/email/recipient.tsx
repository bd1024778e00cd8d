// The form in which a document goes by e-mail: the address it goes to, and the dialog around it that says why
// it cannot go from here, with Cancel and Send.

import { Mail } from "lucide-react";
import type { ReactNode } from "react";
import { useIsMaster } from "@/domain/device";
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
  sending: boolean;
  onSend(): void;
  onClose(): void;
  children: ReactNode;
}

/** Mail leaves from the master alone: elsewhere the dialog says so at once and Send stays off. */
export function EmailSendDialog({
  title,
  description,
  unconfigured,
  complete,
  sending,
  onSend,
  onClose,
  children,
}: EmailSendDialogProps) {
  const tEmail = useT("tessaron.email");
  const tCommon = useT("common");
  const isMaster = useIsMaster();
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
export function tellQueued(row: EmailOutboxRow, address: string) {
  toast.success(t(`tessaron.email.${row.status === "sent" ? "toast_sent" : "toast_queued"}`, { address }));
}
