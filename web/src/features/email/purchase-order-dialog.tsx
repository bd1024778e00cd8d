// A purchase order sent to its supplier: the address, then the page composed and queued. It leaves with the
// drain's next regular pass.

import { Mail } from "lucide-react";
import { useEffect, useState } from "react";
import { useIsMaster } from "@/domain/device";
import { composeEmailMessage, isPlausibleEmailAddress } from "@/domain/email/message";
import { enqueueComposedEmail } from "@/domain/email/outbox";
import { type EmailSettings, isDocumentOffered, loadFreshEmailSettings } from "@/domain/email/settings";
import { languageCodeOf } from "@/domain/email/wording";
import { useSignedInStaff } from "@/domain/session";
import { t as translate, useLanguage, useT } from "@/i18n";
import { errorMessage } from "@/native/answer";
import type { PurchaseOrder } from "@/native/bindings.gen";
import { Banner, Button, Field, Input, Modal, toast } from "@/ui";

export function PurchaseOrderEmailDialog({
  order,
  page,
  renderPdf,
  onClose,
}: {
  order: PurchaseOrder;
  page: { headerLines: readonly string[]; title: string };
  renderPdf(): Promise<Uint8Array>;
  onClose(): void;
}) {
  const t = useT("tessaron.email");
  const tPurchasing = useT("tessaron.purchasing");
  const tCommon = useT("common");
  const language = languageCodeOf(useLanguage());
  const isMaster = useIsMaster();
  const staff = useSignedInStaff();
  const [settings, setSettings] = useState<EmailSettings>();
  const [address, setAddress] = useState(order.supplier.email.trim());
  const [sending, setSending] = useState(false);

  useEffect(() => {
    void loadFreshEmailSettings().then(setSettings);
  }, []);

  const usable =
    settings?.enabled === true &&
    settings.transport !== undefined &&
    isPlausibleEmailAddress(settings.sender.fromAddress);
  const ready =
    isMaster &&
    usable &&
    isDocumentOffered(settings.documents, "purchase_order") &&
    isPlausibleEmailAddress(address) &&
    staff !== undefined &&
    !sending;
  const reference = order.reference || order.id;

  async function send() {
    if (!settings || !staff) return;
    setSending(true);
    try {
      const recipient = address.trim();
      const composed = composeEmailMessage({
        kind: "purchase_order",
        recipient,
        language,
        venueName: page.headerLines[0]?.trim() || settings.sender.fromName.trim(),
        sender: settings.sender,
        templates: settings.templates,
        page: { title: page.title, totalRows: [] },
        pdf: await renderPdf(),
        filename: `purchase-${order.id}.pdf`,
        orderNumber: reference,
        date: "",
      });
      const row = await enqueueComposedEmail({
        kind: "purchase_order",
        composed,
        subjectId: `${order.id}:${order.revision}`,
        language,
        variant: "page",
        requestedBy: staff.id,
      });
      toast.success(t(row.status === "sent" ? "toast_sent" : "toast_queued", { address: recipient }));
      onClose();
    } catch (error) {
      toast.error(errorMessage(error, translate("common.error")));
      setSending(false);
    }
  }

  return (
    <Modal
      size="sm"
      title={tPurchasing("email_order")}
      description={`${reference} · ${order.supplier.name}`}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {tCommon("cancel")}
          </Button>
          <Button icon={Mail} disabled={!ready} busy={sending} onClick={send}>
            {sending ? tCommon("working") : t("send")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        {!isMaster ? (
          <Banner tone="info">{t("held_not_master")}</Banner>
        ) : (
          settings && !usable && <Banner tone="warn">{t("held_not_configured")}</Banner>
        )}
        <Field label={tPurchasing("email")}>
          <Input
            type="email"
            autoComplete="off"
            placeholder={t("to_placeholder")}
            value={address}
            onValueChange={setAddress}
          />
        </Field>
      </div>
    </Modal>
  );
}
