import classicDocument from "@/base/skins/classic/skin.json";
import productDocument from "@/base/skins/tessaron/skin.json";
import { type Skin, servedSkinFromDoc } from "./skin-document";

const SKIN_KEY = "venue_skin";
const SKIN_DOCUMENT_KEY = "venue_skin_doc";

export const productSkin = productDocument as Skin;
const builtInSkins = new Map([productSkin, classicDocument as Skin].map((entry) => [entry.id, entry]));

export { product } from "@/base/product";

const skinIds = [...builtInSkins.keys()];
export const selectableSkinIds = skinIds.filter((id) => builtInSkins.get(id)?.selectable !== false);

function storedSkin(): Skin {
  try {
    const id = localStorage.getItem(SKIN_KEY) ?? productSkin.id;
    const served = servedSkinFromDoc(localStorage.getItem(SKIN_DOCUMENT_KEY));
    return builtInSkins.get(id) ?? (served?.id === id ? served : productSkin);
  } catch {
    return productSkin;
  }
}

/** The skin in force. It is fixed for the life of the page: a change reloads. */
export const skin = storedSkin();

export function skinLabel(id: string): string {
  return builtInSkins.get(id)?.label ?? (id === skin.id ? skin.label : undefined) ?? id;
}

export function displayVenueSkinId(value: string | null | undefined): string {
  return value?.trim() || productSkin.id;
}

/** Remembers the venue's skin for the next page load, and reloads when the page wears another. */
export function applyVenueSkin(id: string | null | undefined, documentText?: string | null) {
  const wanted = displayVenueSkinId(id);
  const isServed = !builtInSkins.has(wanted) && servedSkinFromDoc(documentText)?.id === wanted;
  const target = isServed || builtInSkins.has(wanted) ? wanted : productSkin.id;
  const keptDocument = isServed ? (documentText ?? "") : "";

  try {
    const documentChanged = (localStorage.getItem(SKIN_DOCUMENT_KEY) ?? "") !== keptDocument;
    if ((localStorage.getItem(SKIN_KEY) ?? productSkin.id) === target && !documentChanged) return;

    localStorage.setItem(SKIN_KEY, target);
    if (keptDocument) localStorage.setItem(SKIN_DOCUMENT_KEY, keptDocument);
    else localStorage.removeItem(SKIN_DOCUMENT_KEY);

    if (skin.id !== target || (documentChanged && !builtInSkins.has(skin.id))) location.reload();
  } catch {
    // Without storage a reload would come back in the same skin, so the page stays as it is.
  }
}
