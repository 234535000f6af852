// The Players screen in the browser: F2 opens it, one key rebound there is
// kept in the browser's storage as settings.ini's text, Escape returns to
// the first menu, and the rebound key drives its player in a match.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const lib = require('./lib');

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

// Holds `key` until the canvas differs from what it showed before.
async function act(page, key) {
  await lib.keepFrame(page, 'before', await lib.readCanvas(page));
  await lib.holdKeyUntil(page, key, () => window.canvasTest.differing('before') > 0);
  await lib.waitForTicks(page, 7);
}

test('F2 opens the Players screen; W bound there is kept and drives player 1', async () => {
  const context = await lib.newContext(browser);
  try {
    const firstMenu = lib.desktopFirstFrame();
    const page = await lib.openGame(context, server.url);
    await lib.keepFrame(page, 'first', firstMenu);
    await page.keyboard.press('F2');
    await lib.waitInPage(page, () => window.canvasTest.differing('first') > 5000);
    await lib.waitForTicks(page, 7);
    await act(page, 'ArrowRight');  // player 1's forward
    await act(page, 'Space');       // listens
    await page.keyboard.press('KeyW');
    await page.keyboard.press('Escape');
    await lib.waitForTicks(page, 2);
    await page.keyboard.press('Escape');
    await lib.waitInPage(page, () => window.canvasTest.differing('first') === 0);
    const stored = await page.evaluate(() => window.localStorage.getItem('smudgeclash/settings.ini'));
    assert.match(stored ?? '', /\[player1\]\nforward = W\n/);

    await lib.waitForTicks(page, 7);
    await lib.holdKeyUntil(page, 'Space', () => window.canvasTest.differing('first') > 20000);
    await lib.holdKeyUntil(page, 'KeyW', ([green]) => window.canvasTest.count(green) > 1500, [lib.GREEN]);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
