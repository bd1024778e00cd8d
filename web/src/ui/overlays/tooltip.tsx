import { Tooltip as Primitive } from "radix-ui";
import type { ComponentProps, ReactNode } from "react";
import { FLOATING_PLACEMENT } from "./floating";

/** A name for the mouse. A finger never sees it, so it must not be the only place where something is said. */
export function Tooltip({
  content,
  ...trigger
}: Omit<ComponentProps<typeof Primitive.Trigger>, "content"> & { content: ReactNode }) {
  return (
    <Primitive.Provider delayDuration={500} disableHoverableContent>
      <Primitive.Root>
        {/* Focus returns to a button whenever its dialog closes, which is no request for its name. */}
        <Primitive.Trigger asChild onFocus={(event) => event.preventDefault()} {...trigger} />
        <Primitive.Portal>
          <Primitive.Content
            data-slot="tooltip"
            {...FLOATING_PLACEMENT}
            className="z-50 max-w-72 animate-pop rounded-md bg-fg px-2.5 py-1.5 text-caption text-surface"
          >
            {content}
          </Primitive.Content>
        </Primitive.Portal>
      </Primitive.Root>
    </Primitive.Provider>
  );
}
