import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Detail, Details, TONE_TEXT } from "@/ui";

/** What was counted less what was expected. */
export function OverShort({ minor }: { minor: number }) {
  const t = useT("tessaron.register");
  const money = useMoney();
  if (minor === 0) return <span className={TONE_TEXT.ok}>{t("balanced")}</span>;
  return (
    <span className={TONE_TEXT[minor > 0 ? "warn" : "danger"]}>
      {t(minor > 0 ? "over" : "short", { amount: money(Math.abs(minor)) })}
    </span>
  );
}

export function Reconciliation({
  expectedMinor,
  countedMinor,
}: {
  expectedMinor: number;
  countedMinor: number;
}) {
  const t = useT("tessaron.register");
  const money = useMoney();
  return (
    <Details>
      <Detail label={t("expected")}>{money(expectedMinor)}</Detail>
      <Detail label={t("counted")}>{money(countedMinor)}</Detail>
      <Detail total label={t("over_short")}>
        <OverShort minor={countedMinor - expectedMinor} />
      </Detail>
    </Details>
  );
}
