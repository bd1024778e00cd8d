// Whether a dialog stands between a scan and the till.

const DIALOGS = '[role="dialog"], [role="alertdialog"]';

/** Nothing when no dialog is open; else whether one of them listens for scans itself. */
export function openDialog(): { acceptsScans: boolean } | undefined {
  const dialogs = [...document.querySelectorAll(DIALOGS)];
  if (dialogs.length === 0) return undefined;
  return { acceptsScans: dialogs.some((dialog) => dialog.querySelector("[data-accepts-scans]")) };
}
