// @vitest-environment node
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";
import { findBreaches } from "./check-layers.ts";

const trees: string[] = [];
afterEach(() => {
  for (const tree of trees.splice(0)) rmSync(tree, { recursive: true, force: true });
});

/** A tree laid out like web/src, with the folders that imports may lead to. */
function tree(files: Record<string, string>): string {
  const root = mkdtempSync(join(tmpdir(), "layers-"));
  trees.push(root);
  const present = {
    "app/router.tsx": "export const router = 1;",
    "features/kitchen/ticket.tsx": "export const ticket = 1;",
    "services/intake/engine.ts": "export const engine = 1;",
    "domain/money.ts": "export const money = 1;",
    "ui/index.ts": "export const button = 1;",
    "i18n/index.ts": "export const t = 1;",
    "native/bridge.ts": "export const bridge = 1;",
    "base/fields.ts": "export const isFields = 1;",
  };
  for (const [path, text] of Object.entries({ ...present, ...files })) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), text);
  }
  return root;
}

const reasons = (files: Record<string, string>) =>
  findBreaches(tree(files)).map(({ file, line, reason }) => `${file}:${line}: ${reason}`);

describe("the layers of the front end", () => {
  it("let each layer use those below it, and a feature its own folder", () => {
    expect(
      reasons({
        "main.tsx": 'import "@/ui/styles.css";\nimport { start } from "./app/start";',
        "app/start.tsx": [
          'import { ticket } from "@/features/kitchen/ticket";',
          'const features = import.meta.glob("../features/*/feature.ts");',
        ].join("\n"),
        "features/till/deep/er/order.tsx": [
          'import { useQuery } from "@tanstack/react-query";',
          'import { money } from "@/domain/money";',
          'import { button } from "@/ui";',
          'import { engine } from "@/services/intake/engine";',
          'import type { Line } from "../../lines";',
          'const lines = () => import("../../lines");',
          'vi.mock("../../lines");',
        ].join("\n"),
        "features/till/lines.ts": "export const lines = 1;",
        "services/order-bridge/client.ts": 'import { money } from "@/domain/money";',
        "services/intake/store.ts":
          'import { client } from "@/services/order-bridge/client";\nimport { engine } from "./engine";',
        "domain/pricing/cases.test.ts": 'import cases from "../../../../tests/fixtures/pricing-cases.json";',
        "i18n/catalogue.test.ts": 'const sources = import.meta.glob("../**/*.ts", { query: "?raw" });',
        "i18n/languages.ts": 'import { isFields } from "@/base/fields";',
        "native/settings.ts": 'import { isFields } from "@/base/fields";',
      }),
    ).toEqual([]);
  });

  it.each([
    ["by its alias", 'import { ticket } from "@/features/kitchen/ticket";'],
    ["by a path, however deep", 'import { ticket } from "../../../kitchen/ticket";'],
    ["for a type", 'export type Ticket = import("@/features/kitchen/ticket").Ticket;'],
    ["when it is asked for", "const ticket = () => import(`../../../kitchen/ticket`);"],
    ["through a re-export", 'export * from "@/features/kitchen";'],
    ["through a glob", 'const all = import.meta.glob("../../../*/feature.ts");'],
    ["in a test's mock", 'vi.mock("@/features/kitchen/ticket");'],
  ])("refuse a feature that imports another %s", (_, line) => {
    expect(reasons({ "features/till/deep/er/order.tsx": line })).toEqual([
      expect.stringMatching(
        /^features\/till\/deep\/er\/order\.tsx:1: features\/till reaches into features\//,
      ),
    ]);
  });

  it.each([
    [
      "domain/catalog/index.ts",
      'import { ticket } from "@/features/kitchen/ticket";',
      "domain uses i18n, native and base only",
    ],
    [
      "domain/catalog/index.ts",
      'import { router } from "../../app/router";',
      "domain uses i18n, native and base only",
    ],
    [
      "domain/orders/submit.ts",
      'import { ReasonField } from "@/parts/orders/reason";',
      "domain uses i18n, native and base only",
    ],
    ["domain/calendar.ts", 'import { Calendar } from "@/ui";', "domain uses i18n, native and base only"],
    [
      "domain/external-order/board-order.ts",
      'import type { BridgeOrder } from "@/services/intake/engine";',
      "domain uses i18n, native and base only",
    ],
    [
      "services/email/drain.ts",
      'import { ticket } from "@/features/kitchen/ticket";',
      "services uses domain, i18n, native and base only",
    ],
    [
      "services/usage/run.ts",
      'import { button } from "@/ui";',
      "services uses domain, i18n, native and base only",
    ],
    [
      "services/usage/run.ts",
      'import { money } from "../../domain/money";',
      "another layer is reached through @/",
    ],
    ["domain/money-format.ts", 'import { t } from "../i18n";', "another layer is reached through @/"],
    ["ui/forms/field.tsx", 'import { money } from "@/domain/money";', "ui uses i18n and base only"],
    ["native/events.ts", 'import { t } from "@/i18n";', "native uses base only"],
    ["i18n/catalogue.ts", 'import { bridge } from "@/native/bridge";', "i18n uses base only"],
    ["base/fields.ts", 'import { t } from "@/i18n";', "base uses no other layer"],
    ["components/card.tsx", 'import { button } from "@/ui";', "components is a folder with no row"],
  ])("refuse in %s: %s", (file, line, reason) => {
    expect(reasons({ [file]: line })).toEqual([expect.stringContaining(`${file}:1: ${reason}`)]);
  });

  it("fail the lint step, naming the import", () => {
    const root = tree({ "domain/session.ts": '\nimport { router } from "@/app/router";' });
    const script = fileURLToPath(new URL("./check-layers.ts", import.meta.url));
    const run = spawnSync(process.execPath, [script, root], { encoding: "utf8" });
    expect(run.status).toBe(1);
    expect(run.stderr).toContain("domain/session.ts:2: @/app/router: domain uses i18n, native and base only");
  });
});
