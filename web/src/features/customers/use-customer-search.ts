// Looking for a customer by text or by identity document, as the registry and the picker both do.

import { useState } from "react";
import { showFailure } from "@/domain/failures";
import type { IdentityDocument } from "@/domain/identity/document";
import { useIdentityScan } from "@/domain/identity/use-identity-scan";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type CustomerView, commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { toast } from "@/ui";

const PAGE_SIZE = 50;

interface Criteria {
  text: string;
  kind: string | null;
  includeArchived: boolean;
  limit: number;
  /** A document that was scanned and is nobody's yet. */
  unknownDocument?: IdentityDocument;
}

interface Scanning {
  /** False while a dialog lies over the search. */
  active: boolean;
  onScanned?(document: IdentityDocument): void;
  /** The document is this customer's and nobody else's. */
  onRecognised(customer: CustomerView): void;
}

async function holdersOf({ idNumber }: IdentityDocument, includeArchived: boolean) {
  const { items } = await unwrap(
    commands.customersList({ query: idNumber, includeArchived, limit: PAGE_SIZE, offset: 0 }),
  );
  return items.filter(({ fields }) => fields.idNumber?.replace(/\s/g, "").toUpperCase() === idNumber);
}

export function useCustomerSearch({ active, onScanned, onRecognised }: Scanning) {
  const [criteria, setCriteria] = useState<Criteria>({
    text: "",
    kind: null,
    includeArchived: false,
    limit: PAGE_SIZE,
  });
  const { kind, includeArchived, limit } = criteria;
  const search = { query: criteria.text.trim() || null, includeArchived, kind, limit, offset: 0 };
  const results = useNative(
    {
      key: ["customers", ...Object.values(search)],
      read: () => unwrap(commands.customersList(search)),
      reloadOn: ["customer.", "config.updated"],
    },
    { keepPrevious: true },
  );

  function narrow(change: Partial<Criteria>) {
    setCriteria((before) => ({ ...before, limit: PAGE_SIZE, unknownDocument: undefined, ...change }));
  }

  async function lookUp(document: IdentityDocument) {
    onScanned?.(document);
    const [holder, ...others] = await holdersOf(document, includeArchived);
    const text = document.idNumber;
    if (!holder) {
      narrow({ text, unknownDocument: document });
    } else if (others.length > 0) {
      narrow({ text, kind: null });
      toast.info(t("tessaron.customers.scan_several", { count: others.length + 1 }));
    } else {
      narrow({ text: "" });
      onRecognised(holder);
    }
  }
  const scans = useIdentityScan((document) => lookUp(document).catch(showFailure), active);

  const showMore = () => setCriteria({ ...criteria, limit: limit + PAGE_SIZE });
  return { criteria, narrow, showMore, results, scans };
}

export type CustomerSearch = ReturnType<typeof useCustomerSearch>;
