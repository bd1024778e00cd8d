import { type ComponentType, type ReactNode, Suspense } from "react";
import { useOffered } from "@/domain/gate";
import { offersTo, type SlotOf } from "@/domain/offers";

/** Draws every filling of a slot, in order. A slot that nobody fills draws nothing. */
export function Slot<Props extends object>({
  of,
  ...props
}: { of: SlotOf<Props> } & NoInfer<Props>): ReactNode {
  const offers = offersTo(of);
  return useOffered(offers).map((offer) => {
    const Filling = offer.value as ComponentType<object>;
    return (
      <Suspense key={offers.indexOf(offer)}>
        <Filling {...props} />
      </Suspense>
    );
  });
}
