// A whole one-player match in the browser, to the results screen and a new
// record: kept in the browser's storage as the same bytes as the desktop's
// record file, and shown after a reload exactly as the desktop shows that
// file. Storage that is blocked or full loses the record and nothing else.
// The three play at once, each in a context of its own.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const lib = require('./lib');

const KEY = 'smudgeclash/highscore.dat';
const MATCH_TICKS = 120 * 30;

let server;
let browser;

before(async () => {
  server = await lib.startServer();
  browser = await lib.launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// Before the page's scripts: local storage as a browser that blocks it, or
// one whose storage is full.
function blockStorage() {
  Object.defineProperty(window, 'localStorage', {
    get() { throw new DOMException('The storage is blocked.', 'SecurityError'); },
  });
}
function fillStorage() {
  Storage.prototype.setItem = function () {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
}

// Plays a one-player match from the menu to its end, types a name on the
// results screen and confirms it; returns the page, back on the menu.
async function playAndName(context, name, before) {
  const firstMenu = lib.desktopFirstFrame();
  const page = await lib.openGame(context, server.url, before);
  await lib.keepFrame(page, 'first', firstMenu);
  assert.equal(lib.differing(await lib.readCanvas(page), firstMenu), 0, 'the first menu');
  const start = await lib.tickCount(page);
  await lib.holdKeyUntil(page, 'Space', () => window.canvasTest.differing('first') > 20000);
  // The brush paints where it stands, so the match sets a record.
  await lib.waitForTicks(page, MATCH_TICKS + 30, start);
  for (const ch of name) await page.keyboard.press(ch === ' ' ? 'Space' : /[A-Z]/.test(ch) ? 'Shift+' + ch : ch);
  await lib.waitForTicks(page, 5);
  // Back on the menu, which shows the new record.
  await lib.holdKeyUntil(page, 'Enter', () => window.canvasTest.differing('first') < 3000);
  assert.deepEqual(page.errors, []);
  return page;
}

test('a record is kept as the desktop\'s file bytes and shown after a reload; blocked or full storage only loses it', async () => {
  const contexts = await Promise.all([0, 1, 2].map(() => lib.newContext(browser)));
  try {
    const [kept, blocked, full] = await Promise.all([
      playAndName(contexts[0], 'Web 42'),
      playAndName(contexts[1], 'Blocked', blockStorage),
      playAndName(contexts[2], 'Full', fillStorage),
    ]);

    // The record file's bytes: its text and pixel count, each line ended by CR LF.
    const bytes = await kept.evaluate((key) => localStorage.getItem(key), KEY);
    assert.match(bytes, /^\d{1,3}\.\d% \(Web 42\)\r\n[1-9]\d*\r\n$/);
    await kept.reload();
    await lib.waitForTicks(kept, 1, 0);
    assert.equal(lib.differing(await lib.readCanvas(kept), lib.desktopFirstFrame(bytes)), 0,
      'the menu shows the record as the desktop shows its file');

    // Nothing kept, and the game goes on: after a reload, the default record.
    assert.equal(await full.evaluate((key) => localStorage.getItem(key), KEY), null);
    for (const page of [blocked, full]) {
      await page.reload();
      await lib.waitForTicks(page, 1, 0);
      assert.equal(lib.differing(await lib.readCanvas(page), lib.desktopFirstFrame()), 0);
      assert.deepEqual(page.errors, []);
    }
  } finally {
    await Promise.all(contexts.map((c) => c.close()));
  }
});
