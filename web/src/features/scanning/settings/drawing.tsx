// Samples drawn as a scanner sees them: dark modules on white, with the quiet zone that each kind needs.

import { create as createQr } from "qrcode";
import { gs1128Modules } from "../codes/code128";
import { eanModules } from "../codes/ean";
import type { Drawing } from "./samples";

const BAR_MODULE_PX = 3;
const BAR_HEIGHT_PX = 96;
/** EAN and UPC want 11 light modules either side, Code 128 ten. */
const BAR_QUIET_MODULES = 11;
const QR_MODULE_PX = 4;
const QR_QUIET_MODULES = 4;

/** Dark modules, drawn by `path`, on a white ground of the given size. */
function Modules({
  label,
  width,
  height,
  path,
}: {
  label: string;
  width: number;
  height: number;
  path: string;
}) {
  return (
    <svg
      role="img"
      aria-label={label}
      width={width}
      height={height}
      viewBox={`0 0 ${width} ${height}`}
      className="max-w-full rounded-md bg-white"
    >
      <rect width={width} height={height} fill="#fff" />
      <path fill="#000" d={path} />
    </svg>
  );
}

function Bars({ modules, label }: { modules: boolean[]; label: string }) {
  const width = (modules.length + 2 * BAR_QUIET_MODULES) * BAR_MODULE_PX;
  const path = modules
    .flatMap((dark, at) =>
      dark
        ? [
            `M${(BAR_QUIET_MODULES + at) * BAR_MODULE_PX} 8h${BAR_MODULE_PX}v${BAR_HEIGHT_PX - 16}h-${BAR_MODULE_PX}z`,
          ]
        : [],
    )
    .join("");
  return <Modules label={label} width={width} height={BAR_HEIGHT_PX} path={path} />;
}

function Qr({ text }: { text: string }) {
  let matrix: ReturnType<typeof createQr>["modules"];
  try {
    matrix = createQr(text, { errorCorrectionLevel: "M" }).modules;
  } catch {
    // Too long for any QR version: the text below the drawing still shows it.
    return null;
  }
  const side = (matrix.size + 2 * QR_QUIET_MODULES) * QR_MODULE_PX;
  let path = "";
  for (let row = 0; row < matrix.size; row++)
    for (let column = 0; column < matrix.size; column++)
      if (matrix.get(row, column))
        path += `M${(QR_QUIET_MODULES + column) * QR_MODULE_PX} ${(QR_QUIET_MODULES + row) * QR_MODULE_PX}h${QR_MODULE_PX}v${QR_MODULE_PX}h-${QR_MODULE_PX}z`;
  return <Modules label={text} width={side} height={side} path={path} />;
}

export function SampleDrawing({ drawing, label }: { drawing: Drawing; label: string }) {
  if (drawing.kind === "qr") return <Qr text={drawing.text} />;
  const modules = drawing.kind === "ean" ? eanModules(drawing.digits) : gs1128Modules(drawing.elementString);
  return modules ? <Bars modules={modules} label={label} /> : null;
}
