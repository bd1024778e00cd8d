import { useState } from "react";
import { useDates } from "@/domain/dates";
import { orderQuery } from "@/domain/orders/queries";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { EmailButton } from "@/parts/email/send-sheet";
import { Slot } from "@/parts/slot";
import { Banner, Checkbox } from "@/ui";
import { orderEmailDocument } from "./email-documents";
import { OrderPaperDialog } from "./order-paper-dialog";
import { orderPdf } from "./order-pdfs";
import { originalPrintedQuery } from "./paper-query";
import { usePagePaper } from "./pdf-actions";

/** A finished order's receipt again: as a copy, as the original, or as a gift receipt without prices. */
export function ReceiptDialog({ orderId, onClose }: { orderId: string; onClose(): void }) {
  const t = useT("tessaron.printing");
  const tOrders = useT("tessaron.orders");
  const order = useNative(orderQuery(orderId)).data;
  const originalPrinted = useNative(originalPrintedQuery(orderId));
  const [gift, setGift] = useState(false);
  const [asOriginal, setAsOriginal] = useState<boolean>();
  const original = asOriginal ?? originalPrinted.data === false;

  const request = { orderId, variant: gift ? "gift" : "receipt", copy: !gift && !original } as const;
  const [page, setPage] = usePagePaper(order, undefined, gift);
  const pdfRequest = { variant: "receipt", copy: !original } as const;
  const dates = useDates();

  return (
    <OrderPaperDialog
      orderId={orderId}
      order={order}
      title={t("receipt_dialog_title")}
      printLabel={t(gift ? "print_gift_receipt" : "print_receipt")}
      roll={originalPrinted.data === undefined ? null : request}
      sheet={pdfRequest}
      known={Boolean(order)}
      page={page}
      onPageChange={gift ? undefined : setPage}
      makePdf={gift ? undefined : (order) => orderPdf(order, pdfRequest, page)}
      record={gift ? undefined : original ? "original" : "copy"}
      email={
        order &&
        !gift && (
          <EmailButton
            kind="receipt"
            order={order}
            subjectId={orderId}
            variant={original ? "original" : "copy"}
            allowPage
            dateText={dates.calendarDate(order.businessDate)}
            render={(paper) => orderEmailDocument(order, pdfRequest, paper)}
          />
        )
      }
      document="receipt"
      onClose={onClose}
    >
      {originalPrinted.data && <Banner tone="info">{tOrders("original_recorded")}</Banner>}
      <div className="flex flex-wrap gap-x-6 gap-y-3">
        <Checkbox checked={gift} onChange={setGift} label={t("gift_receipt")} hint={t("gift_receipt_hint")} />
        <Checkbox
          checked={original}
          disabled={gift}
          onChange={setAsOriginal}
          label={t("as_original")}
          hint={t("as_original_hint")}
        />
      </div>
      {order && <Slot of={slots.receiptActions} order={order} gift={gift} />}
    </OrderPaperDialog>
  );
}
