// The house ads in the page: the page's fetch brings the inventory from the local ad server (the page's
// own origin), a FREE button plays its video card and the card's reward reaches the game.
import { test } from "node:test";
import assert from "node:assert/strict";
import { LIMIT, PHONE, usePage, openGame, seedSave, tapRect, until } from "./support.mjs";

// Short videos keep the run quick; the banner and the interstitial fill their slots too.
const INVENTORY = { creatives: [
  { id: "rw-test", network: "Test House", format: "rewarded", title: "Test Video", text: "A test video", duration: 3, revenue: 0.01 },
  { id: "in-test", network: "Test House", format: "interstitial", title: "Test Break", duration: 2 },
  { id: "bn-test", network: "Test House", format: "banner", title: "Test Strip" },
] };

const env = usePage({
  "/ads/config.json": JSON.stringify({ inAudit: false, videoShowInterval: 600 }),
  "/ads/inventory.json": JSON.stringify(INVENTORY),
});

test("Add's FREE button shows the video card, counts down, grants the cart and closes", LIMIT, async () => {
  const context = await env.browser.newContext(PHONE);
  await seedSave(context, { TutorialLv: { i: 0 } });
  // The inventory is looked for beside the configuration.
  const page = await openGame(context, `${env.server.url}?config=/ads/config.json`);
  let state = await until(page, (s) => s.freeButtons?.BuyButton?.ready, "Add's video to load", 30000);
  const carts = state.train.length;
  await tapRect(page, state.freeButtons.BuyButton, state.screen);

  state = await until(page, (s) => s.adCard, "the video card");
  assert.equal(state.adCard.format, "REWARDED");
  assert.equal(state.adCard.rewarded, false);
  assert.equal(state.adCard.close, undefined, "no close button before the end");
  const start = state.adCard.remaining;
  assert.ok(start > 2 && start <= 3, `counts down from the creative's 3 s: ${start}`);
  state = await until(page, (s) => s.adCard && s.adCard.remaining < start - 1, "the countdown to run");
  assert.equal(state.adCard.rewarded, false);

  state = await until(page, (s) => s.adCard?.rewarded && s.adCard.close, "the reward and the close button");
  await tapRect(page, state.adCard.close, state.screen);
  state = await until(page, (s) => !s.adCard && s.train.length === carts + 1, "the card closed and the cart added");
  assert.equal(state.train.filter((level) => level === 0).length >= 1, true);
  await context.close();
});
