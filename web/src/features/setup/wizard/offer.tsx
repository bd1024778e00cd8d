import { Sparkles } from "lucide-react";
import { useManaged } from "@/domain/backoffice/connection";
import { hideFirstRunOffer, openFirstRun, useFirstRun } from "@/domain/first-run";
import { useCan, useSession } from "@/domain/session";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner, Button } from "@/ui";

/** The way back into a wizard that was declined: for whoever runs the venue, or anyone while nobody does. */
export function FirstRunOffer() {
  const t = useT("tessaron.first_run");
  const offered = useFirstRun(({ availability, offerHidden }) => availability === "offer" && !offerHidden);
  const hasNoStaff = useNative(offered ? staffQuery : null).data?.length === 0;
  const runsTheVenue = useCan("venue.write");
  const locked = useSession((session) => session.locked);
  const managed = useManaged();
  if (!offered || locked || managed !== false || !(hasNoStaff || runsTheVenue)) return null;

  const actions = (
    <div className="flex gap-2">
      <Button variant="ghost" size="sm" onClick={hideFirstRunOffer}>
        {t("offer_hide")}
      </Button>
      <Button size="sm" onClick={openFirstRun}>
        {t("offer_open")}
      </Button>
    </div>
  );
  return (
    <Banner
      tone="primary"
      icon={Sparkles}
      className="rounded-none border-x-0 border-t-0 py-1.5"
      action={actions}
    >
      {t("offer")}
    </Banner>
  );
}
