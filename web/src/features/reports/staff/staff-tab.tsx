import { actorName } from "@/domain/actors";
import { useMoney } from "@/domain/money";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ReportStaffRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { type Column, DataTable, PageToolbar } from "@/ui";
import { average, largest, sum, toOneDecimal } from "../figures";
import { NONE, slotColor } from "../formats";
import { BarRow } from "../parts/bars";
import { RangePicker } from "../parts/pickers";
import { CardGrid, Note, Nothing, ReportBody, ReportCard } from "../parts/report-card";
import { type TabProps, useRange, useReport } from "../use-report";

type Person = ReportStaffRow & { name: string };

/** Each card of the tab reads the same people, named. */
interface CardProps {
  people: Person[];
}

const approvedMinor = (row: Person) =>
  row.discountsApprovedMinor + row.compsApprovedMinor + row.voidsApprovedMinor;
const takenMinor = (row: Person) => row.discountsTakenMinor + row.compsTakenMinor + row.voidsTakenMinor;

function tipRate(tipsMinor: number, revenueMinor: number): string {
  return revenueMinor === 0 ? NONE : `${toOneDecimal((tipsMinor / revenueMinor) * 100)}%`;
}

function SalesCard({ people }: CardProps) {
  const t = useT("tessaron.reports.staff");
  const money = useMoney();

  function caption({ orders, guests, revenueMinor }: Person) {
    const perOrder = average(revenueMinor, orders);
    const avg = perOrder === undefined ? NONE : money(perOrder);
    return t(guests > 0 ? "orders_guests_caption" : "orders_caption", { orders, guests, avg });
  }

  return (
    <ReportCard title={t("sales")}>
      {people.length === 0 && <Nothing>{t("empty")}</Nothing>}
      {people.map((person) => (
        <BarRow
          key={person.staffId}
          name={person.name}
          remark={person.tipsMinor > 0 && t("tips_caption", { amount: money(person.tipsMinor) })}
          value={money(person.revenueMinor)}
          segments={[{ value: person.revenueMinor, color: slotColor(1) }]}
          whole={largest(people, "revenueMinor")}
        >
          <span className="text-fg-muted text-xs">{caption(person)}</span>
        </BarRow>
      ))}
      <Note>{t("sales_basis")}</Note>
    </ReportCard>
  );
}

function TipsCard({ people }: CardProps) {
  const t = useT("tessaron.reports.staff");
  const money = useMoney();
  const tipped = people
    .filter((row) => row.tipsMinor > 0)
    .sort((first, second) => second.tipsMinor - first.tipsMinor);
  if (tipped.length === 0) return null;

  const tipsMinor = sum(people, "tipsMinor");
  const rate = tipRate(tipsMinor, sum(people, "revenueMinor"));
  return (
    <ReportCard title={t("tips")} corner={t("tips_total", { amount: money(tipsMinor), rate })}>
      {tipped.map((person) => (
        <BarRow
          key={person.staffId}
          name={person.name}
          value={money(person.tipsMinor)}
          segments={[{ value: person.tipsMinor, color: slotColor(3) }]}
          whole={largest(tipped, "tipsMinor")}
        >
          <span className="text-fg-muted text-xs">
            {t("tip_rate", { rate: tipRate(person.tipsMinor, person.revenueMinor) })}
          </span>
        </BarRow>
      ))}
      <Note>{t("tips_caption_note")}</Note>
    </ReportCard>
  );
}

function GiveawaysByPerson({ people }: CardProps) {
  const t = useT("tessaron.reports.staff");
  const money = useMoney();
  const involved = people.filter((person) => takenMinor(person) + approvedMinor(person) > 0);
  if (involved.length === 0) return null;

  const amounts = (id: string, minorOf: (person: Person) => number): Column<Person> => ({
    id,
    header: t(id),
    numeric: true,
    cell: (person) => (minorOf(person) === 0 ? NONE : money(minorOf(person))),
  });
  const columns: Column<Person>[] = [
    {
      id: "person",
      header: t("person"),
      cell: (person) => <span className="font-semibold">{person.name}</span>,
    },
    amounts("discounts", (person) => person.discountsTakenMinor),
    amounts("comps", (person) => person.compsTakenMinor),
    amounts("voids", (person) => person.voidsTakenMinor),
    { ...amounts("approved", approvedMinor), className: "text-fg-muted" },
  ];
  return (
    <ReportCard title={t("loss_control")}>
      <DataTable
        className="-mx-4 -mb-3 border-0"
        columns={columns}
        rows={involved}
        rowKey={(person) => person.staffId}
      />
    </ReportCard>
  );
}

export function StaffTab({ today }: TabProps) {
  const [range, setRange] = useRange(today);
  const staff = useNative(staffQuery).data;
  const report = useReport([range.from, range.to], () =>
    unwrap(commands.reportStaffSales({ from: range.from, to: range.to })),
  );
  const nameOf = (staffId: string) => actorName(staffId, staff?.find(({ id }) => id === staffId)?.name);

  return (
    <>
      <PageToolbar>
        <RangePicker today={today} range={range} onChange={setRange} />
      </PageToolbar>
      <ReportBody report={report}>
        {(rows) => {
          const people = rows.map((row) => ({ ...row, name: nameOf(row.staffId) }));
          return (
            <>
              <CardGrid>
                <SalesCard people={people} />
                <TipsCard people={people} />
              </CardGrid>
              <GiveawaysByPerson people={people} />
            </>
          );
        }}
      </ReportBody>
    </>
  );
}
