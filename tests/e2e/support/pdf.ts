import { execFileSync } from "node:child_process";

// Poppler warns of the character collection that embedded fonts name; what it reads is what counts.
const poppler = (tool: string, ...args: string[]) =>
  execFileSync(tool, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });

/** The text of a PDF as poppler reads it, laid out as on the page. */
export const pdfText = (path: string) => poppler("pdftotext", "-layout", path, "-");
export const pdfInfo = (path: string) => poppler("pdfinfo", path);
