import { cn } from "../cn";
import { brandAsset } from "../theme/assets";
import { skin } from "../theme/skin";

/** The monogram of the skin in force, if it has one. */
export function Mark({ className }: { className?: string }) {
  const source = brandAsset("mark");
  return source ? (
    <img src={source} alt="" className={cn("size-8 shrink-0 object-contain", className)} />
  ) : null;
}

/** The product's name as the skin in force draws it. Size it by its height. */
export function Wordmark({ className }: { className?: string }) {
  const light = brandAsset("wordmark");
  if (!light) return <span className="font-bold text-body-lg">{skin.productName}</span>;
  return (
    <>
      <img
        src={light}
        alt={skin.productName}
        className={cn("h-4 w-auto object-contain dark:hidden", className)}
      />
      <img
        src={brandAsset("wordmark-dark") ?? light}
        alt={skin.productName}
        className={cn("not-dark:hidden h-4 w-auto object-contain", className)}
      />
    </>
  );
}
