// What every browser check needs: the built page served on 127.0.0.1 at a free port, Debian's Chromium
// headless, and a phone-sized touch context.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { before, after } from "node:test";
import { chromium } from "playwright-core";

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".json": "application/json", ".png": "image/png" };

// A page whose main thread freezes fails its test instead of hanging the run.
export const LIMIT = { timeout: 180000 };

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export function pageFolder() {
  const folder = process.env.LOOPLINE_PAGE || path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/web/page");
  if (!existsSync(path.join(folder, "index.html")))
    throw new Error(`no built page in ${folder}: cmake --preset web && cmake --build --preset web`);
  return folder;
}

// Serves `folder` (and nothing outside it) and the `extra` {path: JSON text} documents until close();
// resolves with the page's address.
export async function serve(folder, extra = {}) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (Object.hasOwn(extra, name))
      return response.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" })
                     .end(extra[name]);
    const file = path.join(folder, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(folder + path.sep)) return response.writeHead(403).end();
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`,
           close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }) };
}

export function chromiumPath() {
  return process.env.LOOPLINE_CHROMIUM || "/usr/bin/chromium";
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-sandbox", "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader"],
  });
}

// Loads the page and waits for its first drawn frame; fails with the page's own complaint if it has one.
export async function openGame(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => window.looplineFirstFrameMs !== undefined || window.looplineFatal,
                             null, { timeout: 30000 }).catch(() => {});
  const fatal = await page.evaluate(() => window.looplineFatal);
  if (fatal || errors.length) throw new Error(`the page failed: ${fatal || errors.join("; ")}`);
  return page;
}

export async function probe(page) {
  return page.evaluate(() => Module.probe());
}

// The centre of an engine rect (pixels, origin bottom left) as a CSS point of the page.
export function cssCentre(rect, screen, ratio = PHONE.deviceScaleFactor) {
  return { x: (rect.x + rect.width / 2) / ratio, y: (screen.height - rect.y - rect.height / 2) / ratio };
}

// A saved game put in the page's storage before the game reads it.
export async function seedSave(context, values) {
  const record = JSON.stringify({ version: 1, values });
  await context.addInitScript((text) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem("loopline.prefs", text);
      sessionStorage.setItem("seeded", "1");
    }
  }, record);
}

export async function until(page, test, what, timeout = 20000) {
  const start = Date.now();
  for (;;) {
    const state = await probe(page);
    if (test(state)) return state;
    if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(state)}`);
    await page.waitForTimeout(100);
  }
}

// The served page (with the `extra` documents) and a browser for every test of the calling file, started
// before the first and stopped after the last; read `.server` and `.browser` inside the tests.
export function usePage(extra = {}) {
  const shared = {};
  before(async () => {
    shared.server = await serve(pageFolder(), extra);
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// A touch at the centre of an engine rect.
export async function tapRect(page, rect, screen) {
  const at = cssCentre(rect, screen);
  await page.touchscreen.tap(at.x, at.y);
}
