import { useT } from "@/i18n";
import { Card, Section } from "@/ui";
import { MethodPart } from "../connect-platform";
import { useStoredDraft } from "../use-intake";
import { ConnectionFacts } from "./overview";
import type { ListingPart } from "./use-listing";

/** Where the bridge's link to the platform stands, and how the platform's credentials reach it. */
export function ConnectionTab({ view }: ListingPart) {
  const t = useT("tessaron.intake_settings");
  const draft = useStoredDraft();
  return (
    <div className="flex flex-col gap-5">
      <Section title={t("tab_connection")}>
        <Card>
          <ConnectionFacts view={view} />
        </Card>
      </Section>
      <Section title={t("credentials")}>
        <Card>
          <MethodPart platform={view.row.platform} draft={draft} />
        </Card>
      </Section>
    </div>
  );
}
