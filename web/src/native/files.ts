import { unwrap } from "./answer";
import { toBase64 } from "./base64";
import { commands } from "./bindings.gen";

/** Writes a file into the Downloads folder and answers its path. */
export function saveToDownloads(name: string, content: Uint8Array | string): Promise<string> {
  return unwrap(commands.downloadsWrite({ name, base64: toBase64(content) }));
}
