// Sound in the page: browsers allow it only after a touch they count as a gesture. Until then nothing
// piles up, and from then on sounds start and end as they should.
import { test } from "node:test";
import assert from "node:assert/strict";
import { LIMIT, PHONE, usePage, openGame, seedSave, tapRect, until } from "./support.mjs";

const env = usePage();

// The voices the page holds, and how many of them have a sound running.
function voices(page) {
  return page.evaluate(() => {
    const audio = Module.looplineAudio;
    const all = Object.values(audio.voices);
    return { state: audio.context.state, held: all.length, sounding: all.filter((v) => v.source).length };
  });
}

function tap(page, state, name) {
  return tapRect(page, state.buttons[name], state.screen);
}

test("one-shots before sound is allowed neither pile up nor play late; the first allowed touch starts it", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  await seedSave(context, { TutorialLv: { i: 0 }, PlayerMoney: { f: 100000 } });
  // The driver's browser allows sound at once; this one waits, as a phone's does, and counts a touch as a
  // gesture only once the test says so.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) { super(...args); this.suspend(); }
      resume() { return window.soundAllowed ? super.resume() : Promise.resolve(); }
    };
  });
  const page = await openGame(context, env.server.url);
  let state = await until(page, (s) => s.buttons.BuyButton, "the buttons");
  const quiet = await voices(page);
  assert.equal(quiet.state, "suspended");
  assert.equal(quiet.sounding, 0);

  // Each bought cart clicks; none of those clicks may stay behind.
  for (let i = 1; i <= 4; ++i) {
    await tap(page, state, "BuyButton");
    state = await until(page, (s) => s.train.length === i, `cart ${i}`);
  }
  const held = await voices(page);
  assert.equal(held.state, "suspended");
  assert.equal(held.held, quiet.held, "clicks before sound was allowed were kept");

  await page.evaluate(() => { window.soundAllowed = true; });
  await tap(page, state, "MergeButton");
  await until(page, (s) => s.train.includes(1), "the merge");
  const allowed = await voices(page);
  assert.equal(allowed.state, "running");
  assert.ok(allowed.sounding >= quiet.held, "the music waiting for the touch plays");
  // The click and the merge chime end on their own.
  const start = Date.now();
  let now = allowed;
  while (now.held > quiet.held && Date.now() - start < 15000) {
    await page.waitForTimeout(250);
    now = await voices(page);
  }
  assert.equal(now.held, quiet.held, "one-shots ended");
  await context.close();
});
