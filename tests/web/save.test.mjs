// The save file from the page's options panel: Export downloads the same document the command line
// writes, Import of it restores the game after the page restarts, and a damaged file changes nothing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { LIMIT, PHONE, usePage, openGame, probe, seedSave, tapRect, until } from "./support.mjs";

const env = usePage();
let dir;
before(() => { dir = mkdtempSync(path.join(tmpdir(), "loopline-save-")); });
after(() => { if (dir) rmSync(dir, { recursive: true, force: true }); });

// Opens the options panel; the state with its save buttons.
async function openOptions(page) {
  let state = await until(page, (s) => s.options?.settings, "the settings button");
  await tapRect(page, state.options.settings, state.screen);
  return until(page, (s) => s.options.open && s.options.export && s.options.import, "the options panel");
}

test("a save exported from the options panel imports into a fresh page and restores the game", LIMIT, async () => {
  // The player's page: a rich save with a few carts.
  const mine = await env.browser.newContext({ ...PHONE, acceptDownloads: true });
  await seedSave(mine, { TutorialLv: { i: 0 }, PlayerMoney: { f: 54321 }, lv0currentCart: { i: 2 }, lv1currentCart: { i: 1 } });
  const page = await openGame(mine, env.server.url);
  const saved = await until(page, (s) => s.train.length === 3, "the train");
  let state = await openOptions(page);
  const download = page.waitForEvent("download");
  await tapRect(page, state.options.export, state.screen);
  const file = path.join(dir, "save.json");
  await (await download).saveAs(file);
  const document = JSON.parse(readFileSync(file, "utf8"));
  assert.equal(document.format, "loopline-save");
  assert.match(document.checksum, /^crc32:[0-9a-f]{8}$/);
  const money = document.values.find((v) => v.key === "PlayerMoney");
  assert.ok(money && money.value >= 54321, JSON.stringify(money));
  await mine.close();

  // Another browser with a game of its own takes the file, then comes back as the exported game.
  const other = await env.browser.newContext(PHONE);
  await seedSave(other, { TutorialLv: { i: 0 }, PlayerMoney: { f: 7 } });
  const fresh = await openGame(other, env.server.url);
  state = await openOptions(fresh);

  // A damaged copy first: refused with a word to the player, the game goes on untouched.
  const damaged = path.join(dir, "damaged.json");
  writeFileSync(damaged, readFileSync(file, "utf8").replace(/"PlayerMoney"/, "\"PlayerMonex\""));
  let chooser = fresh.waitForEvent("filechooser");
  await tapRect(fresh, state.options.import, state.screen);
  await (await chooser).setFiles(damaged);
  await fresh.waitForFunction(() => /nothing was changed/.test(document.getElementById("note").textContent));
  assert.match(await fresh.textContent("#note"), /checksum/);
  assert.equal((await probe(fresh)).balance, state.balance);

  chooser = fresh.waitForEvent("filechooser");
  await tapRect(fresh, state.options.import, state.screen);
  const reload = fresh.waitForEvent("load");
  await (await chooser).setFiles(file);
  await reload;
  await fresh.waitForFunction(() => window.looplineFirstFrameMs !== undefined, null, { timeout: 30000 });
  const restored = await until(fresh, (s) => s.train.length === saved.train.length, "the imported train");
  assert.deepEqual([...restored.train].sort(), [...saved.train].sort());
  assert.ok(restored.balance >= money.value && restored.balance < money.value + 100,
            `balance ${restored.balance}, exported ${money.value}`);
  await other.close();
});

test("where the page cannot store anything more, an import is refused and the page goes on", LIMIT, async () => {
  const context = await env.browser.newContext({ ...PHONE, acceptDownloads: true });
  await seedSave(context, { TutorialLv: { i: 0 }, PlayerMoney: { f: 250 } });
  // The save reads, but every write finds the storage full.
  await context.addInitScript(() => {
    Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded", "QuotaExceededError"); };
  });
  const page = await openGame(context, env.server.url);
  const state = await openOptions(page);
  const download = page.waitForEvent("download");
  await tapRect(page, state.options.export, state.screen);
  const file = path.join(dir, "full.json");
  await (await download).saveAs(file);
  await page.evaluate(() => { window.sameRun = true; });  // a restart would lose it
  const chooser = page.waitForEvent("filechooser");
  await tapRect(page, state.options.import, state.screen);
  await (await chooser).setFiles(file);
  await page.waitForFunction(() => /not imported|could not be stored/.test(document.getElementById("note").textContent));
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.sameRun), true, "the page restarted");
  await context.close();
});
