import { type FormEvent, type ReactNode, useState } from "react";
import { isAllowedAddress, tidyAddress } from "@/domain/backoffice/connection";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { pairBackoffice } from "@/services/backoffice/pairing";
import { rebootstrapReferenceData } from "@/services/backoffice/pull";
import { Button, Field, FormGrid, Input, toast } from "@/ui";

export function PairForm({ knownAddress = "", children }: { knownAddress?: string; children?: ReactNode }) {
  const t = useT("tessaron.backoffice");
  const { busy, attempt } = useAttempt();
  const [address, setAddress] = useState(knownAddress);
  const [code, setCode] = useState("");
  const isUsable = isAllowedAddress(tidyAddress(address));

  async function pair() {
    const { name } = await pairBackoffice(code.trim(), address);
    setCode("");
    toast.success(t("paired_success", { name }));
    await rebootstrapReferenceData();
  }

  function submit(event: FormEvent) {
    event.preventDefault();
    void attempt(pair, t("pairing_failed"));
  }

  return (
    <form className="flex flex-col gap-4" onSubmit={submit}>
      <FormGrid>
        <Field
          label={t("base_url")}
          hint={isUsable && t("base_url_given", { host: new URL(tidyAddress(address)).host })}
          error={address !== "" && !isUsable && t("base_url_invalid")}
        >
          <Input inputMode="url" placeholder="https://" value={address} onValueChange={setAddress} />
        </Field>
        <Field label={t("pairing_code")} hint={t("pairing_code_hint")}>
          <Input value={code} onValueChange={setCode} />
        </Field>
      </FormGrid>
      {children}
      <Button type="submit" className="self-end" busy={busy} disabled={!isUsable || !code.trim()}>
        {t("pair")}
      </Button>
    </form>
  );
}
