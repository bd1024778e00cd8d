import { Plus } from "lucide-react";
import { useState } from "react";
import { Button, Input } from "@/ui";

interface NameAdderProps {
  /** What the box asks for; it is the box's name too. */
  label: string;
  addLabel: string;
  limit?: number;
  className: string;
  /** Whether a name, trimmed, may be added; the button waits until it may. */
  ready?(name: string): boolean;
  /** Adds the name, trimmed; false keeps it in the box. */
  onAdd(name: string): boolean | Promise<unknown>;
}

/** The box for the name of one more entry of a list, and the button that adds it. */
export function NameAdder({ label, addLabel, limit, className, ready = () => true, onAdd }: NameAdderProps) {
  const [typed, setTyped] = useState("");
  const name = typed.trim();

  async function add() {
    if (!ready(name) || (await onAdd(name)) === false) return;
    // The next name may already be on its way in while this one was stored.
    setTyped((now) => (now === typed ? "" : now));
  }

  return (
    <form
      className={className}
      onSubmit={(event) => {
        event.preventDefault();
        void add();
      }}
    >
      <Input
        aria-label={label}
        placeholder={label}
        limit={limit}
        value={typed}
        onValueChange={setTyped}
        className="flex-1"
      />
      <Button type="submit" variant="outline" icon={Plus} disabled={!ready(name)}>
        {addLabel}
      </Button>
    </form>
  );
}
