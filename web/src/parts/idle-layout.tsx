// The screen a guest-facing device shows while nobody is using it: the venue's mark, one line, and whose system
// it is. The kiosk's idle and closed screens and the customer display's idle screen are this one layout.

import type { ReactNode } from "react";
import { appearance } from "@/domain/appearance";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { cn, product } from "@/ui";

interface IdleLayoutProps {
  /** The line: the display's idle text or the kiosk's attract line. */
  line: string;
  /** A picture of the venue's mark; without one the venue's name shows, when it is not the line itself. */
  markUrl?: string;
  /** Drawn behind everything, such as a screensaver or a picture under a wash. */
  backdrop?: ReactNode;
  /** Hides the mark, the line and the signature, so that the backdrop shows alone. */
  bare?: boolean;
  /** Below the line: what a guest may do from here. */
  children?: ReactNode;
  /** Names the parts with `data-kiosk`, for a kiosk skin to style. */
  named?: boolean;
  className?: string;
}

export function IdleLayout({ line, markUrl, backdrop, bare, children, named, className }: IdleLayoutProps) {
  const t = useT("tessaron");
  const name = useSetting(venue.name);
  const signed = useSetting(appearance.signature);
  const part = (kiosk: string) => (named ? { "data-kiosk": kiosk } : {});
  return (
    <div
      {...part("idle")}
      className={cn(
        "relative isolate flex h-full flex-col items-center justify-center gap-[4cqh] overflow-hidden p-8 text-center",
        className,
      )}
    >
      {backdrop && <div className="-z-10 absolute inset-0">{backdrop}</div>}
      {!bare &&
        (markUrl ? (
          <img src={markUrl} alt={name} className="max-h-[32cqh] max-w-[60%] object-contain" />
        ) : (
          name !== line && <p className="font-bold text-[1.6em] text-fg-muted">{name}</p>
        ))}
      {!bare && (
        <p {...part("idle-line")} className="text-balance font-bold text-[2.6em] leading-tight">
          {line}
        </p>
      )}
      {children}
      {signed && !bare && (
        <p className="absolute bottom-[3cqh] text-[0.6em] text-fg-subtle">
          {t("signature.powered_by", { name: product.name })}
        </p>
      )}
    </div>
  );
}
