import { type CSSProperties, useLayoutEffect, useState } from "react";
import { createPortal } from "react-dom";
import { cn } from "../cn";
import { brandAsset } from "../theme/assets";
import { skin } from "../theme/skin";
import { holdBootSplash, splashStatusBox } from "./boot-splash";

const KEYLINE = { "--boot-key": "var(--color-brand-accent)" } as CSSProperties;

/** Lends its label to the splash while that is up, so the logo never moves; later it draws a still copy. */
export function BrandLoading({ label }: { label?: string | null }) {
  const [statusBox] = useState(splashStatusBox);
  useLayoutEffect(holdBootSplash, []);

  const status = label ? <p role="status">{label}</p> : null;
  if (statusBox?.isConnected) return createPortal(status, statusBox);

  const mark = brandAsset("mark");
  const wordmark = brandAsset("wordmark");
  const darkWordmark = brandAsset("wordmark-dark") ?? wordmark;
  return (
    <div className={cn("boot-splash boot-splash--still", !mark && "boot-splash--no-mark")} style={KEYLINE}>
      <div className="boot-splash__lockup">
        {mark && <img data-asset="mark" src={mark} alt="" />}
        {wordmark && <img data-asset="wordmark" src={wordmark} alt={skin.productName} />}
        {darkWordmark && <img data-asset="wordmark-dark" src={darkWordmark} alt={skin.productName} />}
        <div className="boot-splash__status">
          <div className="boot-splash__keyline" />
          {status}
        </div>
      </div>
    </div>
  );
}
