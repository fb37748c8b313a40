// The page lays out its controls and frames its track where a native headless run at the same screen size
// does: both read the same layout probe, one from the page, one from the run's report.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { LIMIT, PHONE, usePage, openGame, probe, seedSave, until } from "./support.mjs";

const SECONDS = 4;  // long enough for the camera to settle on the rail

const env = usePage();

function run(binary, args) {
  const result = spawnSync(binary, args, { encoding: "utf8", timeout: 120000 });
  assert.equal(result.status, 0, `${path.basename(binary)} ${args.join(" ")}: ${result.stderr}`);
}

// The native run's layout at the phone's pixel size, from a store past the tutorial.
function headlessLayout(native, width, height) {
  const dir = mkdtempSync(path.join(tmpdir(), "loopline-layout-"));
  try {
    const save = path.join(dir, "save.db"), report = path.join(dir, "report.json");
    run(native, ["prefs", "set", "TutorialLv", "int", "0", "--save", save]);
    run(native, ["--headless", "--seconds", String(SECONDS), "--size", `${width}x${height}`, "--save", save,
                 "--report", report]);
    return JSON.parse(readFileSync(report, "utf8")).layout;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function assertNear(got, want, tolerance, what) {
  for (const key of Object.keys(want))
    if (typeof want[key] === "number")
      assert.ok(Math.abs(got[key] - want[key]) <= tolerance, `${what}.${key}: page ${got[key]}, headless ${want[key]}`);
}

test("the page's buttons and track are where a native headless run at the same size puts them", LIMIT, async (t) => {
  const native = process.env.LOOPLINE_NATIVE;
  if (!native || !existsSync(native)) return t.skip("no native build to compare with (LOOPLINE_NATIVE)");
  const width = PHONE.viewport.width * PHONE.deviceScaleFactor, height = PHONE.viewport.height * PHONE.deviceScaleFactor;
  const want = headlessLayout(native, width, height);

  const context = await env.browser.newContext(PHONE);
  await seedSave(context, { TutorialLv: { i: 0 } });
  const page = await openGame(context, env.server.url);
  await until(page, (s) => s.track.length > 0 && Object.keys(s.buttons).length === 4, "the layout");
  await page.waitForTimeout(SECONDS * 1000);
  const got = await probe(page);

  assert.deepEqual(got.screen, want.screen);
  assert.deepEqual(Object.keys(got.buttons).sort(), Object.keys(want.buttons).sort());
  for (const [name, rect] of Object.entries(want.buttons)) assertNear(got.buttons[name], rect, 2, name);
  assert.deepEqual(Object.keys(got.freeButtons).sort(), Object.keys(want.freeButtons).sort());
  for (const [name, rect] of Object.entries(want.freeButtons)) assertNear(got.freeButtons[name], rect, 2, `${name} FREE`);
  assert.equal(got.track.length, want.track.length);
  // The camera eases; once settled both frame the rail alike.
  const worst = Math.max(...want.track.map(([x, y], i) => Math.hypot(got.track[i][0] - x, got.track[i][1] - y)));
  assert.ok(worst <= 3, `track points apart by up to ${worst.toFixed(1)} px`);
  await context.close();
});
