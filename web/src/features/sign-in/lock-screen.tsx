import { useT } from "@/i18n";
import { typed } from "@/ui";
import { Doorway } from "./backdrop";
import { PinPrompt } from "./pin-prompt";
import type { Person } from "./roster";

interface LockScreenProps {
  person: Person;
  onUnlock?: (pin: string) => Promise<string | undefined>;
  onSomeoneElse?: () => void;
}

export function LockScreen({ person, onUnlock, onSomeoneElse }: LockScreenProps) {
  const t = useT("tessaron.lock");
  return (
    <Doorway>
      <PinPrompt
        person={person}
        title={typed(person.name)}
        hint={t("hint")}
        confirmLabel={t("unlock")}
        onSubmit={onUnlock}
        leaveLabel={t("someone_else")}
        onLeave={onSomeoneElse}
      />
    </Doorway>
  );
}
