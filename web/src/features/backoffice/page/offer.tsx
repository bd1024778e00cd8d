import { BookOpen, ChartColumn, CloudUpload, Users } from "lucide-react";
import { useState } from "react";
import { useSearchParams } from "react-router";
import { itemCount } from "@/domain/catalog/document";
import { readOwnCatalog } from "@/domain/catalog/own";
import { useSetting } from "@/domain/settings";
import { staffQuery, useRoleLabel } from "@/domain/staff";
import { localIdentity } from "@/domain/venue/identity";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner, Button, FormSection, IconBadge, ListRow } from "@/ui";
import { PairForm } from "./pair-form";

const POINTS = { catalog: BookOpen, view: ChartColumn, staff: Users, closes: CloudUpload };

function WhatPairingReplaces() {
  const t = useT("tessaron.backoffice");
  const roleLabel = useRoleLabel();
  const catalog = readOwnCatalog();
  const items = catalog ? itemCount(catalog) : 0;
  const name = useSetting(localIdentity)?.venueName;
  const people = (useNative(staffQuery).data ?? [])
    .filter(({ active, source }) => active && source === "local")
    .map((member) => `${member.name} (${roleLabel(member.role)})`);
  if (items === 0 && !name && people.length === 0) return null;

  return (
    <Banner tone="warn" title={t("already_here")}>
      <ul className="list-disc ps-4">
        {items > 0 && <li>{t("already_catalog", { count: items })}</li>}
        {name && <li>{t("already_identity", { name })}</li>}
        {people.length > 0 && <li>{t("already_staff", { people: people.join(", ") })}</li>}
      </ul>
    </Banner>
  );
}

/** What a venue without a back office sees. `?connect` opens the form at once. */
export function Offer() {
  const t = useT("tessaron.backoffice");
  const [query] = useSearchParams();
  const [connecting, setConnecting] = useState(query.has("connect"));

  if (connecting) {
    return (
      <FormSection title={t("connect_title")}>
        <PairForm>
          <WhatPairingReplaces />
        </PairForm>
      </FormSection>
    );
  }
  return (
    <FormSection
      title={t("offer")}
      description={t("offer_hint")}
      actions={<Button onClick={() => setConnecting(true)}>{t("connect")}</Button>}
    >
      {Object.entries(POINTS).map(([point, icon]) => (
        <ListRow
          key={point}
          leading={<IconBadge icon={icon} />}
          title={t(`offer_${point}`)}
          description={t(`offer_${point}_hint`)}
        />
      ))}
    </FormSection>
  );
}
