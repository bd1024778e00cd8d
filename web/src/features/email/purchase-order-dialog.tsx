// A purchase order sent to its supplier: the address, then the page composed and queued. It leaves with the
// drain's next regular pass.

import { useEffect, useState } from "react";
import { isPlausibleEmailAddress, venueNameOf } from "@/domain/email/message";
import { queueDocumentEmail } from "@/domain/email/outbox";
import { type EmailSettings, isDocumentOffered, loadFreshEmailSettings } from "@/domain/email/settings";
import { languageCodeOf } from "@/domain/email/wording";
import { useSignedInStaff } from "@/domain/session";
import { t as translate, useLanguage, useT } from "@/i18n";
import type { PurchaseOrder } from "@/native/bindings.gen";
import { EmailSendDialog, RecipientInput } from "@/parts/email/recipient";
import { Field } from "@/ui";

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
  const tPurchasing = useT("tessaron.purchasing");
  const language = languageCodeOf(useLanguage());
  const staff = useSignedInStaff();
  const [settings, setSettings] = useState<EmailSettings>();
  const [address, setAddress] = useState(order.supplier.email.trim());

  useEffect(() => {
    void loadFreshEmailSettings().then(setSettings);
  }, []);

  const usable =
    settings?.enabled === true &&
    settings.transport !== undefined &&
    isPlausibleEmailAddress(settings.sender.fromAddress);
  const ready =
    usable &&
    isDocumentOffered(settings.documents, "purchase_order") &&
    isPlausibleEmailAddress(address) &&
    staff !== undefined;
  const reference = order.reference || order.id;

  async function send() {
    if (!settings || !staff) return;
    const recipient = address.trim();
    const row = await queueDocumentEmail(
      {
        kind: "purchase_order",
        recipient,
        language,
        venueName: venueNameOf(page.headerLines, settings.sender),
        sender: settings.sender,
        templates: settings.templates,
        page: { title: page.title, totalRows: [] },
        pdf: await renderPdf(),
        filename: `purchase-${order.id}.pdf`,
        orderNumber: reference,
        date: "",
      },
      // Under the purchase order's id, as a sale's are under the sale's, so that the order lists what became of it.
      {
        subjectId: `${order.id}:${order.revision}`,
        orderId: order.id,
        variant: "page",
        requestedBy: staff.id,
      },
    );
    return { row, recipient };
  }

  return (
    <EmailSendDialog
      title={tPurchasing("email_order")}
      description={`${reference} · ${order.supplier.name}`}
      unconfigured={settings !== undefined && !usable}
      complete={ready}
      send={send}
      failed={translate("common.error")}
      onClose={onClose}
    >
      <Field label={tPurchasing("email")}>
        <RecipientInput value={address} onValueChange={setAddress} />
      </Field>
    </EmailSendDialog>
  );
}
