import { Printer as PrinterIcon } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { Button, Modal, useSingleFlight } from "@/ui";

interface PrintDialogProps {
  title: string;
  printLabel: string;
  /** There is a printer for it and a paper to print. */
  ready: boolean;
  /** Prints the paper; true when that is done and the dialog may close. */
  print(): Promise<boolean>;
  onClose(): void;
  /** Beside Cancel, such as saving a PDF. */
  actions?: ReactNode;
  /** The preview and the printer it goes to. */
  children: ReactNode;
}

/** A paper as it will print, with Cancel and the button that prints it; a second press waits for the first. */
export function PrintDialog({
  title,
  printLabel,
  ready,
  print,
  onClose,
  actions,
  children,
}: PrintDialogProps) {
  const t = useT("tessaron.printing");
  const { run, running } = useSingleFlight();
  return (
    <Modal
      size="md"
      title={title}
      onClose={onClose}
      footer={
        <>
          {actions}
          <Button variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button
            icon={PrinterIcon}
            disabled={!ready}
            busy={running === "print"}
            onClick={() =>
              run("print", async () => {
                if (await print()) onClose();
              })
            }
          >
            {printLabel}
          </Button>
        </>
      }
    >
      {children}
    </Modal>
  );
}
