import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

const fromRoot = (path: string) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  root: fromRoot("web"),
  cacheDir: fromRoot(".cache/vite"),
  plugins: [react(), tailwindcss()],
  resolve: { alias: { "@": fromRoot("web/src") } },
  build: {
    // The desktop window is WebKitGTK; the headless host is used from Chromium.
    target: ["safari17", "chrome120"],
    reportCompressedSize: false,
    // The largest is the application's core, read from the program's own files at the start, whose cost the
    // window's bench measures; then the holiday calendar, loaded only when a year is filled.
    chunkSizeWarningLimit: 3072,
  },
  test: {
    environment: "happy-dom",
    include: ["src/**/*.test.{ts,tsx}", "../tools/*.test.ts", "../tests/support/**/*.test.ts"],
    maxWorkers: 2,
    // What the code under test logs, such as the warnings of the faults that a test provokes on purpose, is shown
    // for the tests that fail; for those that pass it would read as forty errors in a green run.
    silent: "passed-only",
  },
});
