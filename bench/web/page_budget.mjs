// The browser build's payload and start: every file of the page with its raw and gzip size, the whole
// download in gzip, and the time from the page load to the first drawn frame in headless Chromium on a
// phone-sized screen (best of a few loads). Exits 1 when a budget is over.
//   node bench/web/page_budget.mjs [page folder]   (default build/web/page; ./play --web builds it)
import { readdirSync, readFileSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, PHONE } from "../../tests/web/support.mjs";

const BUDGET_GZIP = 700 * 1024;
const BUDGET_FIRST_FRAME_MS = 1500;
const LOADS = Number(process.env.LOOPLINE_LOADS || 5);

const folder = path.resolve(process.argv[2] || path.join(path.dirname(fileURLToPath(import.meta.url)), "../../build/web/page"));
const files = readdirSync(folder).filter((name) => statSync(path.join(folder, name)).isFile()).sort();
let raw = 0, gzip = 0;
console.log("file                      raw bytes   gzip bytes");
for (const name of files) {
  const body = readFileSync(path.join(folder, name));
  const packed = gzipSync(body, { level: 9 }).length;
  raw += body.length;
  gzip += packed;
  console.log(`${name.padEnd(24)} ${String(body.length).padStart(10)} ${String(packed).padStart(12)}`);
}
console.log(`${"total".padEnd(24)} ${String(raw).padStart(10)} ${String(gzip).padStart(12)}  (budget ${BUDGET_GZIP} gzip)`);

const server = await serve(folder);
const browser = await launch();
const times = [];
try {
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.looplineFirstFrameMs !== undefined || window.looplineFatal,
                               null, { timeout: 30000 });
    const fatal = await page.evaluate(() => window.looplineFatal);
    if (fatal) throw new Error(`the page failed: ${fatal}`);
    times.push(await page.evaluate(() => window.looplineFirstFrameMs));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const best = Math.min(...times), median = [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
console.log(`first frame after page load: best ${best.toFixed(0)} ms, median ${median.toFixed(0)} ms of ` +
            `${times.length} loads (budget ${BUDGET_FIRST_FRAME_MS} ms)`);

const over = [];
if (gzip > BUDGET_GZIP) over.push(`download ${gzip} bytes gzip > ${BUDGET_GZIP}`);
if (median > BUDGET_FIRST_FRAME_MS) over.push(`first frame ${median.toFixed(0)} ms > ${BUDGET_FIRST_FRAME_MS}`);
if (over.length) {
  console.log(`OVER BUDGET: ${over.join("; ")}`);
  process.exit(1);
}
console.log("within budget");
