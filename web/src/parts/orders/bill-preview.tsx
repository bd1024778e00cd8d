import { useState } from "react";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { Slot } from "../slot";

/**
 * The preview of an order's bill, or of one check's; once it is paid, of its receipt. `canPreview` is false where
 * nothing draws it; `dialog` stands in the screen while one is open.
 */
export function useBillPreview(orderId: string) {
  const canPreview = useFilled(slots.billDialog);
  const [shown, setShown] = useState<{ checkId?: string }>();
  const dialog = shown && (
    <Slot
      of={slots.billDialog}
      orderId={orderId}
      checkId={shown.checkId}
      onClose={() => setShown(undefined)}
    />
  );
  return { canPreview, preview: (checkId?: string) => setShown({ checkId }), dialog };
}
