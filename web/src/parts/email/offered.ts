import { emailDocumentsOffered, emailSwitch, isDocumentOffered } from "@/domain/email/settings";
import { useSetting } from "@/domain/settings";

/** Whether e-mail is on and this kind of document offers it. */
export function useEmailOffered(kind: string): boolean {
  const on = useSetting(emailSwitch);
  const documents = useSetting(emailDocumentsOffered);
  return on && isDocumentOffered(documents, kind);
}
