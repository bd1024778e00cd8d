import { useState } from "react";
import { useT } from "@/i18n";
import { Banner, Button, Modal } from "@/ui";

const SHORT = 160;

/**
 * The text with any JSON from its first "[" or "{" to its last "]" or "}" laid out, and what closes the text after
 * it, such as the quote of a frame; as it is when that does not parse.
 */
export function readableError(message: string): string {
  const at = message.search(/[[{]/);
  const end = Math.max(message.lastIndexOf("}"), message.lastIndexOf("]"));
  if (at < 0 || end < at) return message;
  try {
    const json = JSON.stringify(JSON.parse(message.slice(at, end + 1)), null, 2);
    return `${message.slice(0, at)}${json}${message.slice(end + 1)}`;
  } catch {
    return message;
  }
}

/** A bridge's refusal: in full when short, else two lines and the whole of it behind "View details". */
export function ErrorBlock({ title, message }: { title?: string; message: string }) {
  const t = useT("tessaron.intake_settings");
  const [open, setOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  const long = message.length > SHORT;
  return (
    <Banner
      tone="danger"
      title={title}
      action={
        long ? (
          <Button variant="outline" onClick={() => setOpen(true)}>
            {t("view_details")}
          </Button>
        ) : undefined
      }
    >
      <p className={long ? "line-clamp-2 wrap-anywhere" : "wrap-anywhere"}>{message}</p>
      {open && (
        <Modal
          title={title ?? t("view_details")}
          onClose={() => setOpen(false)}
          footer={
            <>
              <Button
                variant="outline"
                onClick={() => {
                  void navigator.clipboard?.writeText(message).then(() => setCopied(true));
                }}
              >
                {copied ? t("copied") : t("copy")}
              </Button>
              <Button onClick={() => setOpen(false)}>{t("close")}</Button>
            </>
          }
        >
          <pre className="max-h-96 overflow-auto whitespace-pre-wrap text-caption wrap-anywhere">
            {readableError(message)}
          </pre>
        </Modal>
      )}
    </Banner>
  );
}
