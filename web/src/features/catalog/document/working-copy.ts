// The catalog as the editor shows it. A change shows at once, and is saved and published behind the screen.

import { useMemo } from "react";
import { create } from "zustand";
import { useManaged } from "@/domain/backoffice/connection";
import { inBrandOrder } from "@/domain/catalog/document";
import { catalogFromCache, localCatalog } from "@/domain/catalog/own";
import type { CatalogDocument } from "@/domain/catalog/types";
import { showFailure } from "@/domain/failures";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import { useNative } from "@/native/query";
import { saveAndPublishCatalog } from "@/services/backoffice/publish";

const SAVED_NOTICE_MS = 2500;

interface WorkingCopy {
  /** The document with a change that is still being typed. */
  staged?: CatalogDocument;
  /** The newest document that is on its way to being stored. */
  ahead?: CatalogDocument;
  savesRunning: number;
  justSaved: boolean;
}

export const useWorkingCopy = create<WorkingCopy>(() => ({ savesRunning: 0, justSaved: false }));

let lastTurn: Promise<unknown> = Promise.resolve();
let noticeTimer: ReturnType<typeof setTimeout> | undefined;

const countSaves = (step: number) =>
  useWorkingCopy.setState(({ savesRunning }) => ({ savesRunning: savesRunning + step }));

/** Runs one publication after the other, so that an older document never reaches the tills after a newer. */
export async function inTurn<T>(publication: () => Promise<T>): Promise<T> {
  const turn = lastTurn.then(publication);
  lastTurn = turn.catch(() => useWorkingCopy.setState({ justSaved: false }));
  countSaves(1);
  const result = await turn.finally(() => countSaves(-1));

  useWorkingCopy.setState({ justSaved: true });
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => useWorkingCopy.setState({ justSaved: false }), SAVED_NOTICE_MS);
  return result;
}

/** Shows a document without saving it; given nothing, takes that back. */
export function stageCatalog(document: CatalogDocument | undefined) {
  useWorkingCopy.setState({ staged: document });
}

/** Throws when it fails, and the editor falls back on what is stored. */
export async function publishCatalog(document: CatalogDocument): Promise<void> {
  useWorkingCopy.setState({ ahead: document, staged: undefined });
  try {
    await inTurn(() => saveAndPublishCatalog(document));
  } finally {
    if (useWorkingCopy.getState().ahead === document) useWorkingCopy.setState({ ahead: undefined });
  }
}

/** The same for a change that nothing waits for: a failure is shown. */
export function saveCatalog(document: CatalogDocument) {
  publishCatalog(document).catch((error) => showFailure(error, t("tessaron.catalog.toast_save_failed")));
}

export function saveStaged() {
  const { staged } = useWorkingCopy.getState();
  if (staged) saveCatalog(staged);
}

/**
 * The venue's own catalog, or the back office's while that manages it. A venue without a document of its
 * own starts from what its tills sell, so that the first save takes nothing off them.
 */
export function useShownCatalog() {
  const managed = useManaged();
  const brands = useSetting(venue.brands);
  const stored = useSetting(localCatalog);
  const ahead = useWorkingCopy((copy) => copy.staged ?? copy.ahead);
  const own = managed ? undefined : (ahead ?? stored);
  const cached = useNative(
    own ? null : { key: ["catalog", "document", brands], read: catalogFromCache, reloadOn: ["catalog."] },
    { keepPrevious: true },
  );

  const source = managed === undefined ? undefined : (own ?? cached.data);
  const document = useMemo(() => {
    const slugs = brands.map(({ slug }) => slug);
    return source && inBrandOrder(source, slugs);
  }, [source, brands]);
  return { document, managed: managed === true, error: cached.error };
}
