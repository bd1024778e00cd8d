import { useState } from "react";
import { useDates } from "@/domain/dates";
import { checksQuery, orderQuery } from "@/domain/orders/queries";
import { documentProfiles } from "@/domain/printing/config";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { EmailButton } from "@/parts/email/send-sheet";
import { Field, Select } from "@/ui";
import { checkEmailDocument, orderEmailDocument } from "./email-documents";
import { OrderPaperDialog } from "./order-paper-dialog";
import { checkPdf, orderPdf } from "./order-pdfs";
import { originalPrintedQuery } from "./paper-query";
import { usePagePaper } from "./pdf-actions";

const DEFAULT_TEMPLATE = "";

/**
 * The bill of an order, or of one of its checks, as it will print; once it is paid, its receipt. The roll is
 * this device's receipt printer's.
 */
export function BillDialog({
  orderId,
  checkId,
  onClose,
}: {
  orderId: string;
  checkId?: string;
  onClose(): void;
}) {
  const t = useT("tessaron.printing");
  const profiles = useSetting(documentProfiles);
  const [profileId, setProfileId] = useState(DEFAULT_TEMPLATE);

  const order = useNative(orderQuery(orderId)).data;
  const checks = useNative(checkId ? checksQuery(orderId) : null).data;
  const check = checks?.find(({ id }) => id === checkId);
  const originalPrinted = useNative(originalPrintedQuery(orderId)).data;
  // Until it is known whether this is a bill, a receipt or a copy, there is nothing to show.
  const known = Boolean(order && originalPrinted !== undefined && (!checkId || checks));
  const paid = check ? check.amountMinor - check.paidMinor <= 0 : order?.status === "closed";
  const variant = paid ? "receipt" : "bill";
  const copy = variant === "receipt" && !check && originalPrinted;
  const request = {
    orderId,
    checkId,
    variant,
    copy,
    profileId: checkId || profileId === DEFAULT_TEMPLATE ? undefined : profileId,
  } as const;
  const [page, setPage] = usePagePaper(order, checkId ? undefined : request.profileId, Boolean(checkId));
  const dates = useDates();

  return (
    <OrderPaperDialog
      orderId={orderId}
      order={order}
      title={t(variant === "receipt" ? "receipt_dialog_title" : "bill_dialog_title")}
      printLabel={t(variant === "receipt" ? "print_receipt" : "print_bill")}
      roll={known ? request : null}
      sheet={request}
      known={known}
      page={page}
      onPageChange={check ? undefined : setPage}
      makePdf={(order) =>
        check && checks
          ? checkPdf(order, check, { n: check.seq + 1, of: checks.length }, variant)
          : orderPdf(order, request, page)
      }
      record={variant === "receipt" && !check ? (copy ? "copy" : "original") : undefined}
      email={
        order &&
        (!checkId || (check && checks)) && (
          <EmailButton
            kind={check ? "check" : variant}
            order={order}
            subjectId={check ? check.id : orderId}
            variant="original"
            allowPage={!check}
            dateText={dates.calendarDate(order.businessDate)}
            render={(paper) =>
              check && checks
                ? checkEmailDocument(order, check, { n: check.seq + 1, of: checks.length }, variant)
                : orderEmailDocument(order, request, paper)
            }
          />
        )
      }
      document={variant}
      onClose={onClose}
    >
      {!check && profiles.length > 0 && (
        <Field label={t("template")}>
          <Select
            value={profileId}
            onChange={setProfileId}
            options={[
              { value: DEFAULT_TEMPLATE, label: t("default_template") },
              ...profiles.map(({ id, name }) => ({ value: id, label: name || id })),
            ]}
          />
        </Field>
      )}
    </OrderPaperDialog>
  );
}
