// The page around the game in Debian's Chromium: at common window sizes the
// frame fills the height, sharp and even, with the help beside it and never
// over it; the help folds away and stays so; integer mode; small windows;
// the icon and the tags a shared link shows.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const lib = require('./lib');

let server;
let browser;
let firstMenu;  // the desktop's first menu frame

before(async () => {
  server = await lib.startServer();
  browser = await lib.launchBrowser();
  firstMenu = lib.desktopFirstFrame();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// Runs body(page, context) on the game in a fresh context of that size; no
// request of the page may fail (an icon asked for and missing, say).
async function withGame(viewport, body) {
  const context = await lib.newContext(browser, viewport);
  try {
    const failed = [];
    context.on('response', (r) => r.status() >= 400 && failed.push(`${r.status()} ${r.url()}`));
    const page = await lib.openGame(context, server.url);
    await body(page, context);
    assert.deepEqual(failed, []);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
}

// Where the page shows things, in CSS pixels, once it shows the frame as
// the window and the mode ask: the element showing the frame, the help (null
// when hidden), the fold button (null when hidden).
async function boxes(page) {
  await lib.waitInPage(page, () => SmudgeclashPage.settled());
  return page.evaluate(() => {
    const box = (element) => {
      if (!element || element.hidden || getComputedStyle(element).display === 'none') return null;
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const game = document.getElementById('game'), view = document.getElementById('view');
    const shown = box(view) ? view : game;
    return { frame: box(shown), shownId: shown.id, rendering: getComputedStyle(shown).imageRendering,
      help: box(document.getElementById('help')), show: box(document.getElementById('help-show')) };
  });
}

const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

// How far the screen's picture of the frame is from the desktop frame,
// sampled at the centre of each frame pixel: the largest channel difference.
async function worstOnScreen(page, frame) {
  const shot = lib.decodePng(await page.screenshot());
  let worst = 0;
  for (let y = 0; y < 480; ++y) {
    const sy = Math.floor(frame.top + (y + 0.5) * frame.height / 480);
    for (let x = 0; x < 640; ++x) {
      const sx = Math.floor(frame.left + (x + 0.5) * frame.width / 640);
      const a = (sy * shot.width + sx) * 4, b = (y * 640 + x) * 4;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(shot.rgba[a + c] - firstMenu[b + c]));
    }
  }
  return worst;
}

// Every fourth column of the game's canvas white, the rest black, shown
// through the page: how far each white column's total on screen (along the
// middle row, in pixels of white) is from the scale, at worst.
async function inkOnScreen(page, frame) {
  await page.evaluate(() => {
    const context = document.getElementById('game').getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    context.fillStyle = '#fff';
    for (let x = 0; x < 640; x += 4) context.fillRect(x, 0, 1, 480);
    SmudgeclashPage.canvasRows(0, 480);
  });
  const shot = lib.decodePng(await page.screenshot());
  const scale = frame.width / 640, y = Math.floor(frame.top + frame.height / 2);
  let worst = 0;
  for (let i = 4; i < 636; i += 4) {
    let ink = 0;
    for (let x = Math.floor(frame.left + (i - 1) * scale); x < Math.ceil(frame.left + (i + 2) * scale); ++x)
      ink += shot.rgba[(y * shot.width + x) * 4] / 255;
    worst = Math.max(worst, Math.abs(ink - scale));
  }
  return worst;
}

for (const viewport of [{ width: 1280, height: 720 }, { width: 1920, height: 950 }]) {
  test(`at ${viewport.width}x${viewport.height} the frame fills the height, sharp, the help beside it`, async () => {
    await withGame(viewport, async (page) => {
      const at = await boxes(page);
      assert.equal(at.shownId, 'view');
      assert.equal(at.frame.top, 0);
      assert.equal(at.frame.height, viewport.height);
      assert.equal(at.frame.width, Math.floor(viewport.height * 4 / 3));
      assert.ok(at.help, 'no help');
      assert.ok(apart(at.help, at.frame), 'the help lies over the frame');
      assert.equal(at.help.right, viewport.width);
      // The game's own 640x480 canvas holds the desktop's frame...
      assert.equal(lib.differing(await lib.readCanvas(page), firstMenu), 0);
      // ...and the screen shows it enlarged, each pixel's centre its own
      // colour but where the final smooth step blends a pixel's edge.
      const worst = await worstOnScreen(page, at.frame);
      assert.ok(worst <= 32, `the frame on screen is off by ${worst} at a pixel's centre`);
      // The help says what a newcomer needs.
      const text = await page.textContent('#help');
      for (const words of ['Smudgeclash', 'F11', 'F2', 'Players screen', 'controller', 'Space', 'Esc'])
        assert.ok(text.includes(words), words);
      const colours = await page.$$eval('#help tr[class^="p"]', (rows) => rows.map((r) =>
        [...new Set([...r.querySelectorAll('kbd')].map((k) => getComputedStyle(k).color))].join()));
      assert.deepEqual(colours, ['rgb(128, 255, 128)', 'rgb(255, 128, 255)', 'rgb(128, 192, 255)', 'rgb(255, 255, 128)']);
      // Even: a lone white column among black ones shows with the weight of
      // the scale, within a few tenths of a pixel (whole-pixel steps would be
      // half a pixel off). The menu stands still, so the game draws nothing over it.
      const worstInk = await inkOnScreen(page, at.frame);
      assert.ok(worstInk <= 0.3, `a column shows ${worstInk} pixels off its share`);
    });
  });
}

test('the help folds away with one click and stays folded; the frame keeps its size', async () => {
  await withGame({ width: 1280, height: 720 }, async (page) => {
    const open = await boxes(page);
    await page.click('#help-hide');
    const folded = await boxes(page);
    assert.equal(folded.help, null);
    assert.equal(folded.frame.height, open.frame.height);
    assert.ok(folded.show && apart(folded.show, folded.frame), 'no button to bring the help back, or over the frame');
    // Space is the game's again, not the button's.
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);

    await page.reload();
    await lib.waitForTicks(page, 1);
    assert.equal((await boxes(page)).help, null);
    await page.click('#help-show');
    assert.ok((await boxes(page)).help);
    await page.reload();
    await lib.waitForTicks(page, 1);
    assert.ok((await boxes(page)).help);
  });
});

test('integer mode shows the game\'s canvas by the largest whole factor, sharp, and is remembered', async () => {
  await withGame({ width: 1280, height: 720 }, async (page) => {
    await page.check('input[value="integer"]');
    for (const reload of [false, true]) {
      if (reload) {
        await page.reload();
        await lib.waitForTicks(page, 1);
      }
      const at = await boxes(page);
      assert.equal(at.shownId, 'game');
      assert.equal(at.rendering, 'pixelated');
      assert.deepEqual([at.frame.width, at.frame.height], [640, 480]);  // 720 rows hold one whole 480
      assert.ok(at.help && apart(at.help, at.frame));
      assert.equal(await worstOnScreen(page, at.frame), 0);
    }
  });
});

test('on a small window the help gives way: the frame takes it all', async () => {
  await withGame({ width: 800, height: 600 }, async (page) => {
    const at = await boxes(page);
    assert.deepEqual([at.frame.left, at.frame.top, at.frame.width, at.frame.height], [0, 0, 800, 600]);
    assert.equal(at.help, null);
    assert.equal(at.show, null);
  });
});

test('the page has an icon, a description and a preview picture; "Open a replay" once the game is ready', async () => {
  await withGame({ width: 1280, height: 720 }, async (page) => {
    const tags = await page.evaluate(() => Object.fromEntries(
      ['description', 'og:title', 'og:description', 'og:image', 'twitter:card'].map((name) => {
        const meta = document.querySelector(`meta[name="${name}"], meta[property="${name}"]`);
        return [name, meta ? meta.content : ''];
      })));
    for (const [name, value] of Object.entries(tags)) assert.ok(value.length > 0, name);
    for (const file of [tags['og:image'], 'favicon.png']) {
      const response = await page.request.get(new URL(file, server.url).href);
      assert.equal(response.status(), 200, file);
      assert.equal(response.headers()['content-type'], 'image/png', file);
    }
    await page.waitForSelector('#replay-open', { state: 'visible', timeout: lib.WAIT_MS });
  });
});
