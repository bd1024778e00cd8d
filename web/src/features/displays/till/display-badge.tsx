import { MonitorSmartphone } from "lucide-react";
import { useState } from "react";
import { useT } from "@/i18n";
import { commands, type OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Badge } from "@/ui";
import { MirrorDialog } from "./mirror-dialog";

const POLL_MS = 4_000;

/** Marks the order that a customer display is showing right now; a tap shows what the guest sees. */
export function DisplayBadge({ order }: { order: OrderView }) {
  const t = useT("tessaron.display");
  const [open, setOpen] = useState(false);
  const showing = useNative({
    key: ["displayShowing"],
    read: commands.listDisplayShowing,
    refreshMs: POLL_MS,
  });
  const claim = showing.data?.find((each) => each.orderId === order.id);
  if (!claim) return null;
  return (
    <>
      <button type="button" className="rounded-pill" onClick={() => setOpen(true)}>
        <Badge tone="info" icon={MonitorSmartphone}>
          {t("on_customer_display")}
        </Badge>
      </button>
      {open && <MirrorDialog order={order} showing={claim} onClose={() => setOpen(false)} />}
    </>
  );
}
