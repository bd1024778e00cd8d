// The sheet behind "Email" on a receipt, a bill or one guest's check: the address, the language and the paper,
// then the document rendered, composed and queued in the master's outbox.

import { Mail } from "lucide-react";
import { useEffect, useState } from "react";
import { type DocumentSummary, isPlausibleEmailAddress, venueNameOf } from "@/domain/email/message";
import { queueDocumentEmail } from "@/domain/email/outbox";
import {
  type EmailPaper,
  type EmailSettings,
  isEmailConfigured,
  loadFreshEmailSettings,
} from "@/domain/email/settings";
import { failureText } from "@/domain/failures";
import { useOrderCustomer } from "@/domain/orders/customer";
import { useCan, useSignedInStaff } from "@/domain/session";
import { submitAs } from "@/domain/submit";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { kickEmailDrain } from "@/services/email/drain";
import { Button, Checkbox, Field, RadioCards, Select, toast, typed } from "@/ui";
import { languageOptions, useWordingLanguages } from "./languages";
import { useEmailOffered } from "./offered";
import { EmailSendDialog, RecipientInput } from "./recipient";

/** A document made for e-mail: the PDF, its file name, and the page description its wording reads. */
export interface EmailDocument {
  pdfBytes: Uint8Array;
  filename: string;
  pageDoc: DocumentSummary & { headerLines: readonly string[] };
}

export interface EmailSheetProps {
  kind: "receipt" | "bill" | "check";
  order: OrderView;
  /** The order's id, or for one guest's check the check's. */
  subjectId: string;
  /** "original" or "copy"; the paper is joined to it. */
  variant: string;
  /** Whether a page may be attached; never for one guest's check. */
  allowPage: boolean;
  dateText: string;
  render(paper: EmailPaper): Promise<EmailDocument>;
  onClose(): void;
}

/** The short form that names an order without a number. */
const orderNumberOf = (order: OrderView) =>
  order.orderNumber === null ? order.id.slice(-6) : String(order.orderNumber);

interface Loaded {
  settings: EmailSettings;
  configured: boolean;
}

function EmailSendSheet(props: EmailSheetProps) {
  const { kind, order, allowPage, onClose } = props;
  const t = useT("tessaron.email");
  const staff = useSignedInStaff();
  const mayWriteCustomers = useCan("customers.write");
  const codes = useWordingLanguages();
  const { customer, loaded: customerLoaded } = useOrderCustomer(order);
  const [settings, setSettings] = useState<Loaded>();
  const [address, setAddress] = useState("");
  const [language, setLanguage] = useState(() => codes[0] ?? "en");
  const [paper, setPaper] = useState<EmailPaper>("roll");
  const [saveToCustomer, setSaveToCustomer] = useState(true);

  // biome-ignore lint/correctness/useExhaustiveDependencies: read once, as the sheet opens
  useEffect(() => {
    let live = true;
    void (async () => {
      const settings = await loadFreshEmailSettings();
      const configured = await isEmailConfigured(settings);
      if (!live) return;
      setSettings({ settings, configured });
      setPaper(allowPage ? settings.attachment : "roll");
    })();
    return () => {
      live = false;
    };
  }, []);

  // The customer's address is offered once it is known, unless something was typed first.
  const storedAddress = (customer?.fields.email ?? "").trim();
  useEffect(() => {
    if (storedAddress) setAddress((current) => current || storedAddress);
  }, [storedAddress]);

  const loaded = settings && customerLoaded ? settings : undefined;
  const plausible = isPlausibleEmailAddress(address);
  const offersSave =
    mayWriteCustomers && customer !== undefined && plausible && address.trim() !== storedAddress;
  const held = loaded !== undefined && !loaded.configured;

  async function send() {
    if (!loaded) return;
    const document = await props.render(paper);
    const recipient = address.trim();
    const row = await queueDocumentEmail(
      {
        kind,
        recipient,
        language,
        venueName: venueNameOf(document.pageDoc.headerLines, loaded.settings.sender),
        sender: loaded.settings.sender,
        templates: loaded.settings.templates,
        page: document.pageDoc,
        pdf: document.pdfBytes,
        filename: document.filename,
        orderNumber: orderNumberOf(order),
        date: props.dateText,
      },
      {
        subjectId: props.subjectId,
        orderId: order.id,
        customerId: order.customerId ?? undefined,
        variant: `${props.variant}-${paper}`,
        requestedBy: staff?.id ?? "",
      },
    );
    if (offersSave && saveToCustomer && customer && staff) {
      await submitAs({ staffId: staff.id }, "customer.update", {
        customerId: customer.customerId,
        fields: { ...customer.fields, email: recipient },
      }).catch((error) => {
        // The message is queued all the same; the address is what did not stay.
        logger.warn("the address was not saved to the customer", error);
        toast.warning(t("save_to_customer_failed", { name: typed(customer.fields.displayName) }), {
          description: failureText(error),
        });
      });
    }
    kickEmailDrain();
    return { row, recipient };
  }

  return (
    <EmailSendDialog
      title={t("sheet_title")}
      unconfigured={held}
      complete={loaded !== undefined && !held && plausible}
      send={send}
      failed={t("send_failed")}
      onClose={onClose}
    >
      {/* Send stays off until the address is whole; what is missing is said under it. */}
      <Field label={t("to_label")} hint={address.trim() && !plausible ? t("to_incomplete") : undefined}>
        <RecipientInput value={address} onValueChange={setAddress} />
      </Field>
      {offersSave && (
        <Checkbox
          checked={saveToCustomer}
          onChange={setSaveToCustomer}
          label={t("save_to_customer", { name: typed(customer.fields.displayName) })}
        />
      )}
      {codes.length > 1 && (
        <Field label={t("language_label")}>
          <Select value={language} onChange={setLanguage} options={languageOptions(codes)} />
        </Field>
      )}
      {allowPage && (
        <Field label={t("paper_label")}>
          <RadioCards
            value={paper}
            onChange={setPaper}
            options={[
              { value: "roll", label: t("paper_roll") },
              { value: "page", label: t("paper_page") },
            ]}
          />
        </Field>
      )}
    </EmailSendDialog>
  );
}

/** "Email" beside Print, and the sheet it opens; nothing while e-mail is off or the kind is not offered. */
export function EmailButton(props: Omit<EmailSheetProps, "onClose">) {
  const t = useT("tessaron.email");
  const [open, setOpen] = useState(false);
  const offered = useEmailOffered(props.kind);
  if (!offered) return null;
  return (
    <>
      <Button variant="outline" icon={Mail} onClick={() => setOpen(true)}>
        {t("button")}
      </Button>
      {open && <EmailSendSheet {...props} onClose={() => setOpen(false)} />}
    </>
  );
}
