// Runs the browser checks when their parts are there: the built page, Chromium and playwright-core.
// Exits 77 (skipped) with the reason otherwise.
import { existsSync } from "node:fs";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const page = process.env.LOOPLINE_PAGE || path.resolve(here, "../../build/web/page");
const chromium = process.env.LOOPLINE_CHROMIUM || "/usr/bin/chromium";
const missing = [
  [path.join(page, "index.html"), "the web build (cmake --preset web && cmake --build --preset web)"],
  [chromium, "Chromium (tools/install-deps)"],
  [path.join(here, "node_modules/playwright-core"), "playwright-core (tools/install-deps)"],
].filter(([file]) => !existsSync(file));
if (missing.length) {
  console.log(`browser checks skipped; missing ${missing.map(([, what]) => what).join(", ")}`);
  process.exit(77);
}
const files = process.argv.slice(2).length ? process.argv.slice(2) : ["game.test.mjs"];
const run = spawnSync(process.execPath, ["--test", ...files.map((f) => path.resolve(here, f))],
                      { stdio: "inherit", env: { ...process.env, LOOPLINE_PAGE: page } });
process.exit(run.status ?? 1);
