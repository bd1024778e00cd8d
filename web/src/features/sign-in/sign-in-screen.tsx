import { useEffect, useState } from "react";
import { useSetting } from "@/domain/settings";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { dismissQuestions, LoadingState } from "@/ui";
import { Cover, Doorway } from "./backdrop";
import { ChoosePin, EnterPin } from "./member-pin";
import { Recovery } from "./recovery";
import { Roster } from "./roster";
import { security } from "./security-settings";
import { useWindowKey } from "./use-window-key";

function SignInSteps() {
  const staff = useNative(staffQuery);
  const [pickedId, setPickedId] = useState<string>();
  const members = staff.data?.filter((member) => member.active) ?? [];
  const picked = members.find((member) => member.id === pickedId);

  const back = () => setPickedId(undefined);
  useWindowKey((event) => event.key === "Escape" && back());
  const hasRoster = members.length > 0;
  // The start of a device is measured to the moment somebody can sign in.
  useEffect(() => {
    if (hasRoster) performance.mark("roster-shown");
  }, [hasRoster]);

  if (picked)
    return picked.hasPin ? (
      <EnterPin member={picked} onBack={back} />
    ) : (
      <ChoosePin member={picked} onBack={back} />
    );
  if (hasRoster) return <Roster members={members} onPick={(member) => setPickedId(member.id)} />;
  return staff.isFetched ? <Recovery listFailed={staff.isError} /> : <LoadingState />;
}

export function SignInScreen() {
  const t = useT("tessaron.lock");
  const hasCover = useSetting(security.coverBeforeRoster);
  const [begun, setBegun] = useState(false);
  const begin = () => setBegun(true);
  useWindowKey(begin);
  // What the last person was asked is not for the next one to answer.
  useEffect(dismissQuestions, []);

  if (hasCover && !begun) return <Cover prompt={t("cover_touch_to_begin")} onPress={begin} />;
  return (
    <Doorway>
      <SignInSteps />
    </Doorway>
  );
}
