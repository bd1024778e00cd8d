import { ChartColumn } from "lucide-react";
import { useNavigate } from "react-router";
import { useDates } from "@/domain/dates";
import { dayReportPath, REPORTS_PATH, useCanOpen } from "@/domain/paths";
import { useT } from "@/i18n";
import type { RegisterView } from "@/native/bindings.gen";
import { Button, Modal } from "@/ui";
import { Reconciliation } from "../over-short";

export interface CloseResult {
  countedMinor: number;
  overShortMinor: number;
}

interface ClosedDialogProps {
  session: RegisterView;
  result: CloseResult;
  onClose(): void;
}

export function ClosedDialog({
  session,
  result: { countedMinor, overShortMinor },
  onClose,
}: ClosedDialogProps) {
  const t = useT();
  const navigate = useNavigate();
  const date = useDates().calendarDate(session.businessDate);
  const readsReports = useCanOpen(REPORTS_PATH);

  return (
    <Modal
      title={t("tessaron.register.closed_title")}
      description={t("tessaron.register.closed_hint", { date })}
      onClose={onClose}
      footer={
        <>
          {readsReports && (
            <Button
              variant="outline"
              icon={ChartColumn}
              onClick={() => navigate(dayReportPath(session.businessDate))}
            >
              {t("tessaron.register.day_report")}
            </Button>
          )}
          <Button onClick={onClose}>{t("common.done")}</Button>
        </>
      }
    >
      <Reconciliation expectedMinor={countedMinor - overShortMinor} countedMinor={countedMinor} />
    </Modal>
  );
}
