import { errorMessage } from "@/native/answer";
import { toast } from "@/ui";
import { inTurn } from "../document/working-copy";

/** A change to the venue's brands publishes the catalog too, so it takes its turn. A failure is shown. */
export async function changeBrands<T>(change: () => Promise<T>, failureText: string): Promise<T | undefined> {
  try {
    return await inTurn(change);
  } catch (error) {
    toast.error(failureText, { description: errorMessage(error) });
    return undefined;
  }
}
