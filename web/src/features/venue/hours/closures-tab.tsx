import { CalendarPlus, X } from "lucide-react";
import { useMemo, useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { countryOptions } from "@/domain/countries";
import { useDates } from "@/domain/dates";
import { patchAt, removeAt } from "@/domain/lists";
import { useSetting } from "@/domain/settings";
import { useAttempt } from "@/domain/use-attempt";
import { type Holiday, readHolidays } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import {
  AddButton,
  Button,
  Checkbox,
  Combobox,
  DateField,
  FormSection,
  IconButton,
  Input,
  Select,
  toast,
} from "@/ui";
import { holidaysOf } from "./public-holidays";

interface Closures {
  holidayCountry: string | undefined;
  holidays: Holiday[];
}

type ClosuresProps = Closures & { onChange(changes: Partial<Closures>): void };

function FillYear({ holidayCountry, holidays, onChange, today }: ClosuresProps & { today: string }) {
  const t = useT("tessaron.hours");
  const language = useLanguage();
  const countries = useMemo(() => countryOptions(language), [language]);
  const venueCountry = useSetting(venue.country);
  const country = holidayCountry ?? venueCountry;
  const thisYear = Number(today.slice(0, 4));
  const [year, setYear] = useState(thisYear);
  const [inEnglish, setInEnglish] = useState(false);
  const { busy, attempt } = useAttempt();

  async function fill() {
    const found = await holidaysOf(country, year, inEnglish);
    const added = found.filter(({ date }) => !holidays.some((listed) => listed.date === date));
    const kept = found.length - added.length;
    if (added.length === 0) return toast.info(t("seed_none", { kept }));
    onChange({ holidayCountry: country, holidays: readHolidays([...holidays, ...added]) });
    toast.success(t("seed_added", { count: added.length, kept }));
  }

  return (
    <FormSection title={t("seed")} description={t("seed_hint")}>
      <div className="flex flex-wrap items-center gap-3">
        <Combobox
          aria-label={t("seed_country")}
          className="w-52"
          options={countries}
          value={country}
          onChange={(code) => onChange({ holidayCountry: code })}
        />
        <Select
          aria-label={t("seed_year")}
          className="w-28"
          options={[-1, 0, 1, 2].map((offset) => ({
            value: thisYear + offset,
            label: String(thisYear + offset),
          }))}
          value={year}
          onChange={setYear}
        />
        <Checkbox className="me-auto" label={t("seed_english")} checked={inEnglish} onChange={setInEnglish} />
        <Button
          variant="outline"
          icon={CalendarPlus}
          busy={busy}
          disabled={!country}
          onClick={() => attempt(fill)}
        >
          {t("seed_confirm")}
        </Button>
      </div>
    </FormSection>
  );
}

export function ClosuresTab(props: ClosuresProps) {
  const t = useT("tessaron.hours");
  const { holidays, onChange } = props;
  const clockDate = useDates().wallClock().date;
  const today = useBusinessDate() ?? clockDate;

  return (
    <>
      <FillYear {...props} today={today} />
      <FormSection title={t("closures")} description={t("closures_hint")}>
        {holidays.map((holiday, index) => {
          const edit = (changes: Partial<Holiday>) =>
            onChange({ holidays: patchAt(holidays, index, changes) });
          return (
            // biome-ignore lint/suspicious/noArrayIndexKey: a closure's date is what is being changed
            <div key={index} className="flex flex-wrap items-center gap-x-3 gap-y-1 py-1.5!">
              <DateField
                aria-label={t("closure_date")}
                className="w-40"
                value={holiday.date}
                onChange={(date) => edit({ date })}
              />
              <Input
                aria-label={t("closure_name")}
                className="flex-1 basis-40"
                value={holiday.name}
                onValueChange={(name) => edit({ name })}
              />
              <Checkbox
                label={t("closed")}
                checked={holiday.closed === true}
                onChange={(closed) => edit({ closed: closed || undefined })}
              />
              <IconButton
                icon={X}
                label={t("remove")}
                onClick={() => onChange({ holidays: removeAt(holidays, index) })}
              />
            </div>
          );
        })}
        <div>
          <AddButton
            onClick={() => onChange({ holidays: [...holidays, { date: today, name: "", closed: true }] })}
          >
            {t("add_closure")}
          </AddButton>
        </div>
      </FormSection>
    </>
  );
}
