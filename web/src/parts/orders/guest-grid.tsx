import { useState } from "react";
import { useT } from "@/i18n";
import { ask, Button, Modal, Numpad, NumpadDisplay } from "@/ui";

const USUAL_COUNTS = [1, 2, 3, 4, 5, 6, 7, 8];

export function GuestGrid({ onPick }: { onPick(count: number): void }) {
  const t = useT();

  async function askForMore() {
    const count = await ask<number>((answer) => <GuestKeypad answer={answer} />);
    if (count) onPick(count);
  }

  return (
    <div className="grid grid-cols-3 gap-2 sm:grid-cols-9">
      {USUAL_COUNTS.map((count) => (
        <Button
          key={count}
          variant="outline"
          className="h-14 px-0 font-bold text-title"
          aria-label={t("tessaron.order.guests_n", { count })}
          onClick={() => onPick(count)}
        >
          {count}
        </Button>
      ))}
      <Button variant="outline" size="sm" className="h-14 px-0" onClick={askForMore}>
        {t("common.more")}
      </Button>
    </div>
  );
}

function GuestKeypad({ answer }: { answer(count?: number): void }) {
  const t = useT("tessaron.order");
  const [typed, setTyped] = useState("");
  return (
    <Modal size="sm" title={t("how_many_guests")} onClose={() => answer()}>
      <NumpadDisplay value={typed} label={t("guests")} />
      <Numpad
        value={typed}
        onChange={setTyped}
        allowDecimal={false}
        maxLength={3}
        onEnter={() => Number(typed) > 0 && answer(Number(typed))}
      />
    </Modal>
  );
}
