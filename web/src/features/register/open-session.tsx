// What should be in the drawer, and how it got there.

import { ArrowDownToLine, ArrowUpFromLine, Coins, Inbox, type LucideIcon } from "lucide-react";
import { useBusinessDate } from "@/domain/business-date";
import { useDates } from "@/domain/dates";
import { textOr } from "@/domain/labels";
import { useMoney } from "@/domain/money";
import { useStaffName } from "@/domain/staff";
import { useT } from "@/i18n";
import type { CashMovementView, RegisterView } from "@/native/bindings.gen";
import {
  ask,
  Banner,
  Button,
  Card,
  Detail,
  Details,
  EmptyState,
  IconBadge,
  List,
  ListRow,
  Section,
} from "@/ui";
import { CashMoveDialog, NoSaleDialog } from "./cash-dialogs";

export function OpenSession({ session }: { session: RegisterView }) {
  const t = useT("tessaron.register");
  const dates = useDates();
  const today = useBusinessDate();
  const staffName = useStaffName();

  const opening = [
    t("opened_line", { time: dates.dateTime(session.openedAt), name: staffName(session.openedByStaffId) }),
    session.sessionSeq > 1 && t("session_n", { n: session.sessionSeq }),
  ];

  return (
    <>
      {today && today !== session.businessDate && (
        <Banner tone="warn">{t("stale_warning", { date: dates.calendarDate(session.businessDate) })}</Banner>
      )}
      <div className="grid grid-cols-2 items-start gap-5 narrow:grid-cols-1">
        <Section title={t("cash_title")} description={opening.filter(Boolean).join(" · ")}>
          <CashLines session={session} />
          <CashActions />
        </Section>
        <Section title={t("movements")} description={t("movements_hint")}>
          <List>
            {session.movements.length === 0 && <EmptyState icon={Coins} title={t("no_movements")} />}
            {session.movements.map((movement) => (
              <Movement key={movement.id} movement={movement} />
            ))}
          </List>
        </Section>
      </div>
    </>
  );
}

function CashLines({ session }: { session: RegisterView }) {
  const t = useT("tessaron.register");
  const money = useMoney();
  return (
    <Card>
      <Details className="gap-2.5">
        <Detail label={t("opening_float")}>{money(session.openingFloatMinor)}</Detail>
        <Detail label={t("cash_sales")}>{money(session.cashTenderedMinor - session.cashChangeMinor)}</Detail>
        {session.cashTipsMinor !== 0 && (
          <Detail label={t("cash_tips")}>{money(session.cashTipsMinor)}</Detail>
        )}
        <Detail label={t("cash_refunds")}>{money(-session.cashRefundsMinor)}</Detail>
        <Detail label={t("pay_ins")}>{money(session.payInsMinor)}</Detail>
        <Detail label={t("drops")}>{money(-session.dropsMinor)}</Detail>
        <Detail total label={t("expected")}>
          {money(session.expectedMinor)}
        </Detail>
      </Details>
    </Card>
  );
}

const ICONS: Record<string, LucideIcon> = { pay_in: ArrowDownToLine, no_sale: Inbox };
const iconOf = (kind: string) => ICONS[kind] ?? ArrowUpFromLine;

function CashActions() {
  const t = useT("tessaron.register");
  const start = (kind: "pay_in" | "drop" | "no_sale") =>
    ask((close) =>
      kind === "no_sale" ? <NoSaleDialog onClose={close} /> : <CashMoveDialog kind={kind} onClose={close} />,
    );

  return (
    <div className="flex flex-wrap gap-2 *:flex-1">
      {(["pay_in", "drop", "no_sale"] as const).map((kind) => (
        <Button key={kind} variant="outline" icon={iconOf(kind)} onClick={() => start(kind)}>
          {t(`${kind}_action`)}
        </Button>
      ))}
    </div>
  );
}

function Movement({ movement }: { movement: CashMovementView }) {
  const { kind, amountMinor } = movement;
  const money = useMoney();
  const dates = useDates();
  const staffName = useStaffName();
  const paidIn = kind === "pay_in";

  return (
    <ListRow
      leading={<IconBadge icon={iconOf(kind)} tone={paidIn ? "ok" : "neutral"} />}
      title={textOr(`tessaron.register.kind_${kind}`, kind)}
      description={[movement.reason, dates.time(movement.createdAt), staffName(movement.staffId)].join(" · ")}
      trailing={
        <span className="shrink-0 font-semibold tabular-nums">
          {kind === "no_sale" ? "—" : money(paidIn ? amountMinor : -amountMinor)}
        </span>
      }
    />
  );
}
