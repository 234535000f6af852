// Replays on the page: a file opened from the page plays to the same results
// frame as on the desktop, a file that is no replay is refused with a reason,
// and the last match played is kept and downloads as a replay that plays.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const lib = require('./lib');

const GOLDEN = path.join(__dirname, '..', 'golden', 'one_player.replay');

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

async function withGame(body) {
  // A viewport that leaves room for the help beside the frame, where the links are.
  const context = await lib.newContext(browser, { width: 1280, height: 720 });
  try {
    const page = await lib.openGame(context, server.url);
    await page.waitForSelector('#replay-open', { state: 'visible', timeout: lib.WAIT_MS });
    await body(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
}

// Chooses a file through "Open a replay": a path, or { name, mimeType, buffer }.
async function openReplay(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#replay-open')]);
  await chooser.setFiles(file);
}

test('a replay opened on the page ends on the desktop\'s results frame; other files are refused', async () => {
  const results = lib.desktopFirstFrame({ replay: GOLDEN });
  await withGame(async (page) => {
    await lib.keepFrame(page, 'results', results);
    await openReplay(page, GOLDEN);
    await lib.waitInPage(page, () => document.title.includes('Replay'));
    // Up to 8x, one press at a time, each seen in the title.
    for (const speed of ['2x', '4x', '8x'])
      await lib.holdKeyUntil(page, 'ArrowUp', ([s]) => document.title.includes(s), [speed]);
    await lib.waitInPage(page, () => window.canvasTest.differing('results') === 0);

    await openReplay(page, { name: 'notes.replay', mimeType: 'text/plain', buffer: Buffer.from('not a replay\n') });
    await page.waitForSelector('#replay-error', { state: 'visible', timeout: lib.WAIT_MS });
    assert.match(await page.textContent('#replay-error'), /^Cannot watch this replay: ./);
  });
});

test('the last match played is kept, downloads as a replay, and that file plays', async () => {
  await withGame(async (page) => {
    assert.equal(await page.isVisible('#replay-save'), false, 'nothing kept yet');
    // A two-player match, driven a little, left with Escape.
    const menu = await lib.readCanvas(page);
    await lib.keepFrame(page, 'menu', menu);
    await lib.holdKeyUntil(page, 'ArrowDown', () => window.canvasTest.differing('menu') > 0);
    await lib.holdKeyUntil(page, 'Space', () => window.canvasTest.differing('menu') > 20000);
    await page.keyboard.down('ArrowUp');
    await lib.waitInPage(page, ([green]) => window.canvasTest.count(green) > 500, [lib.GREEN]);
    await page.keyboard.up('ArrowUp');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#replay-save', { state: 'visible', timeout: lib.WAIT_MS });

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#replay-save')]);
    assert.match(download.suggestedFilename(), /-2p\.replay$/);
    const bytes = fs.readFileSync(await download.path());
    assert.equal(bytes.subarray(0, 8).toString('latin1'), 'SMUDGERP');

    await openReplay(page, { name: download.suggestedFilename(), mimeType: 'application/octet-stream', buffer: bytes });
    await lib.waitInPage(page, () => document.title.includes('Replay'));
    assert.equal(await page.isVisible('#replay-error'), false);
  });
});
