// The browser build on a phone-sized touch screen: it draws, plays by touch, keeps its save over a reload
// and still plays when the page may not store anything.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PNG } from "./png.mjs";
import { LIMIT, PHONE, usePage, openGame, probe, seedSave, tapRect, until } from "./support.mjs";

const env = usePage({ "/remote-config.json": JSON.stringify({ inAudit: false, videoShowInterval: 90 }) });

// Saves of a player past the tutorial (its overlay dims the screen and catches taps), one of them rich.
const PLAYER = { TutorialLv: { i: 0 } };
const RICH = { ...PLAYER, PlayerMoney: { f: 100000 } };

function tap(page, state, name) {
  return tapRect(page, state.buttons[name], state.screen);
}

// Touches Add `count` times, each once the cart before it is on the rail; the state after the last.
async function buyCarts(page, state, count) {
  const start = state.train.length;
  for (let i = 1; i <= count; ++i) {
    await tap(page, state, "BuyButton");
    state = await until(page, (s) => s.train.length === start + i, `cart ${i} bought`);
  }
  return state;
}

test("the page draws the track and the four buttons where the layout puts them", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  // Every button can be pressed (three level-0 carts to merge), so each shows its own colour.
  await seedSave(context, { ...RICH, lv0currentCart: { i: 3 }, lv1currentCart: { i: 2 }, lv3currentCart: { i: 1 } });
  const page = await openGame(context, env.server.url);
  await until(page, (s) => s.track.length > 0 && Object.keys(s.buttons).length === 4, "the layout");
  await page.waitForTimeout(3000);  // the camera settles on the rail
  const state = await probe(page);
  assert.deepEqual(state.screen, { width: 390 * 3, height: 844 * 3 }, "canvas at the device pixel ratio");
  const shot = PNG.read(await page.screenshot());
  assert.equal(shot.width, state.screen.width);

  const colours = new Set();
  for (let y = 0; y < shot.height; y += 8)
    for (let x = 0; x < shot.width; x += 8) colours.add(shot.at(x, y).map((c) => c >> 3).join());
  assert.ok(colours.size > 80, `nearly blank: ${colours.size} colours`);

  // Ground is strongly green; the rails and sleepers are not.
  const ground = ([r, g, b]) => g > r + 20 && g > b + 20;
  const onScreen = state.track.filter(([x, y]) => x >= 0 && x < shot.width && y >= 0 && y < shot.height);
  assert.ok(onScreen.length >= 30, "the track leaves the frame");
  const drawn = onScreen.filter(([x, y]) => !ground(shot.at(Math.round(x), shot.height - 1 - Math.round(y))));
  assert.ok(drawn.length >= onScreen.length * 0.8, `track drawn at ${drawn.length} of ${onScreen.length} points`);

  for (const [name, rect] of Object.entries(state.buttons)) {
    const want = rect.color.map((c) => c * 255);
    let near = 0, all = 0;
    for (let y = rect.y + 30; y < rect.y + rect.height - 30; y += 6)
      for (let x = rect.x + 30; x < rect.x + rect.width - 30; x += 6, ++all) {
        const got = shot.at(Math.round(x), shot.height - 1 - Math.round(y));
        near += Math.hypot(...got.map((c, i) => c - want[i])) < 40;
      }
    assert.ok(near / all > 0.3, `${name} not drawn in its colour (${near} of ${all})`);
  }
  await context.close();
});

test("touches on Add and Merge buy carts and merge three into the next level", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  await seedSave(context, RICH);
  const page = await openGame(context, env.server.url);
  let state = await buyCarts(page, await until(page, (s) => s.buttons.BuyButton, "the buttons"), 3);
  const zeros = state.train.filter((level) => level === 0).length;
  assert.ok(zeros >= 3, `three level-0 carts to merge: ${state.train}`);
  const balanceBefore = state.balance;
  await tap(page, state, "MergeButton");
  state = await until(page, (s) => s.train.includes(1), "a level-1 cart");
  assert.equal(state.train.filter((level) => level === 0).length, zeros - 3);
  assert.ok(state.balance < balanceBefore, "the merge was paid for");
  await context.close();
});

test("taps on the view speed the train up", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  await seedSave(context, PLAYER);
  const page = await openGame(context, env.server.url);
  let state = await until(page, (s) => s.buttons.BuyButton && s.speed > 0, "the buttons");
  const resting = state.speed;
  state = await buyCarts(page, state, 1);  // the first cart is free
  const { screen } = state;
  // Between the top bar and the button panel there is only the 3D view. One tap per drawn frame, as
  // quick as the page runs; the speed eases back between series, so its highest reading counts. A loaded
  // machine draws few frames, its taps read as a slow series and each adds only a little.
  let fastest = resting;
  for (let i = 0; i < 40 && fastest <= resting * 1.2; ++i) {
    await page.touchscreen.tap(screen.width / 6, (screen.height / 6) * 0.9);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    fastest = Math.max(fastest, (await probe(page)).speed);
  }
  assert.ok(fastest > resting * 1.05, `fastest ${fastest} during taps, resting ${resting}`);
  await context.close();
});

test("after a reload the balance, the train and the rail are the same", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  await seedSave(context, RICH);
  const page = await openGame(context, env.server.url);
  const saved = await buyCarts(page, await until(page, (s) => s.buttons.BuyButton, "the buttons"), 4);
  await page.reload();
  await page.waitForFunction(() => window.looplineFirstFrameMs !== undefined);
  const fresh = await probe(page);
  const restored = await until(page, (s) => s.train.length === saved.train.length, "the train rebuilt");
  assert.deepEqual([...restored.train].sort(), [...saved.train].sort());
  assert.equal(restored.railIndex, saved.railIndex);
  // Earnings may land between the last look and the reload, never a loss.
  assert.ok(fresh.balance >= saved.balance && fresh.balance < saved.balance + 100,
            `balance ${saved.balance} before, ${fresh.balance} after`);
  await context.close();
});

test("with storage blocked the game says so once and still plays", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  await context.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The page may not store data", "SecurityError"); },
    });
  });
  const page = await openGame(context, env.server.url);
  const state = await until(page, (s) => s.buttons.BuyButton, "the buttons");
  assert.match(state.storageTrouble, /save/);
  assert.match(await page.textContent("#note"), /save/);
  await buyCarts(page, state, 1);
  await context.close();
});

test("the remote configuration comes through the page's fetch; a missing one leaves the game as it was", LIMIT, async () => {
  for (const [path, expected] of [["/remote-config.json", { inAudit: false, videoShowInterval: 90 }],
                                  ["/missing.json", null]]) {
    const context = await env.browser.newContext(PHONE);
    await seedSave(context, PLAYER);
    const page = await openGame(context, `${env.server.url}?config=${path}`);
    const state = await until(page, (s) => s.buttons.BuyButton && (expected === null || s.remoteConfig), path);
    if (expected === null) await page.waitForTimeout(1000);  // the failed fetch has had time to end
    assert.deepEqual((await probe(page)).remoteConfig, expected, path);
    await buyCarts(page, state, 1);
    await context.close();
  }
});
