// Buttons that open a chat with the customer on a service their number probably has, as a QR code to scan.

import { toDataURL } from "qrcode";
import { useEffect, useState } from "react";
import { useLanguage, useT } from "@/i18n";
import { Button, Modal } from "@/ui";
import { countryOf, flagOf, internationalNumber, type MessengerLink, messengerLinks } from "./messengers";

const NAMES: Record<MessengerLink["messenger"], string> = {
  whatsapp: "WhatsApp",
  telegram: "Telegram",
  viber: "Viber",
  line: "LINE",
  kakaotalk: "KakaoTalk",
};

/** The phone's country, as a flag and a name. */
export function PhoneCountry({ phone }: { phone: string }) {
  const language = useLanguage();
  const digits = internationalNumber(phone);
  const country = digits ? countryOf(digits) : undefined;
  if (!country) return null;
  const name = new Intl.DisplayNames([language], { type: "region" }).of(country) ?? country;
  return (
    <span className="text-fg-muted">
      {flagOf(country)} {name}
    </span>
  );
}

export function MessengerLinks({ phone }: { phone: string }) {
  const t = useT("tessaron.order_board");
  const links = messengerLinks(phone);
  const [chosen, setChosen] = useState<MessengerLink>();
  if (links.length === 0) return null;
  return (
    <div className="flex flex-col gap-1">
      <div className="flex flex-wrap gap-2">
        {links.map((link) => (
          <Button key={link.messenger} size="sm" variant="outline" onClick={() => setChosen(link)}>
            {NAMES[link.messenger]} <span className="text-fg-muted">~{link.share}%</span>
          </Button>
        ))}
      </div>
      <p className="text-caption text-fg-muted">{t("messenger_estimate")}</p>
      {chosen && <ChatCode link={chosen} onClose={() => setChosen(undefined)} />}
    </div>
  );
}

function ChatCode({ link, onClose }: { link: MessengerLink; onClose(): void }) {
  const t = useT("tessaron.order_board");
  const [image, setImage] = useState<string>();
  useEffect(() => {
    let live = true;
    void toDataURL(link.target, { errorCorrectionLevel: "M", margin: 2, width: 240 }).then((url) => {
      if (live) setImage(url);
    });
    return () => {
      live = false;
    };
  }, [link.target]);
  return (
    <Modal
      size="sm"
      title={NAMES[link.messenger]}
      onClose={onClose}
      footer={
        <>
          {link.opensChat && (
            <Button variant="outline" onClick={() => window.open(link.target, "_blank", "noopener")}>
              {t("open_here")}
            </Button>
          )}
          <Button onClick={onClose}>{t("close_plain")}</Button>
        </>
      }
    >
      {image && <img src={image} alt={link.target} className="mx-auto size-60 rounded-lg bg-white p-2" />}
      <p className="text-center">
        {link.opensChat ? t("scan_to_chat") : t("no_phone_links", { service: NAMES[link.messenger] })}
      </p>
    </Modal>
  );
}
