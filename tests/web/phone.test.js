// The page on a phone, in Chromium's emulation of one (touch, 390x844 and
// 844x390): it never scrolls sideways; the frame is as large as fits beside
// or above the touch controls, never under them; the menu works by taps on
// its items and by the buttons; a solo match is played with the touch
// areas, two fingers at once, one sliding from turn left to turn right, the
// other straying off forward and holding it still; the
// Players screen gives a computer to play against; the help comes over the
// page and goes, and a replay is watched by touch. A desktop window keeps
// the page as it was: nothing of the touch controls shows or loads, and a
// click on the frame chooses nothing.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before, test } = require('node:test');
const lib = require('./lib');

const GOLDEN = path.join(__dirname, '..', 'golden', 'one_player.replay');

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

// Readings of the canvas in the page: frames kept by name, and player 1's
// paint that is new since one: how much, and its centre.
function installProbes() {
  const pixels = () => document.getElementById('game').getContext('2d').getImageData(0, 0, 640, 480).data;
  window.phoneTest = {
    kept: {},
    keep(name) { this.kept[name] = pixels().slice(); },
    changed(name) {
      const a = pixels(), b = this.kept[name];
      let n = 0;
      for (let i = 0; i < a.length; i += 4) n += a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2];
      return n;
    },
    freshGreen(name) {
      const a = pixels(), b = this.kept[name];
      let n = 0, x = 0, y = 0;
      for (let i = 0; i < a.length; i += 4) {
        const green = (p) => p[i] === 128 && p[i + 1] === 255 && p[i + 2] === 128;
        if (!green(a) || green(b)) continue;
        ++n;
        x += (i / 4) % 640;
        y += Math.floor(i / 2560);
      }
      return { n, x: x / Math.max(n, 1), y: y / Math.max(n, 1) };
    },
  };
}

// Runs body(page, context) on the game in a fresh phone of that size; no
// request may fail, no script may throw.
async function withPhone(viewport, body) {
  const context = await lib.newPhoneContext(browser, viewport);
  try {
    const failed = [];
    context.on('response', (r) => r.status() >= 400 && failed.push(`${r.status()} ${r.url()}`));
    const page = await lib.openGame(context, server.url);
    await page.waitForSelector('.sc-area', { timeout: lib.WAIT_MS });
    await page.evaluate(installProbes);
    await lib.keepFrame(page, 'first', firstMenu);
    await body(page, context);
    assert.deepEqual(failed, []);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
}

// A tap on the frame at (x, y) of its 640x480 pixels.
async function tapFrame(page, x, y) {
  const at = await page.evaluate(([fx, fy]) => {
    const r = SmudgeclashPage.frame().getBoundingClientRect();
    return { x: r.left + (fx + 0.5) * r.width / 640, y: r.top + (fy + 0.5) * r.height / 480 };
  }, [x, y]);
  await page.touchscreen.tap(at.x, at.y);
}

const area = (name) => `.sc-pane [data-touch="${name}"]`;
async function tapArea(page, name) {
  const at = await lib.centreOf(page, area(name));
  await page.touchscreen.tap(at.x, at.y);
}

// Taps, then waits until the frame shows the tap's effect: it changed since
// the tap, or `done` holds.
async function tapAndWait(page, tap, done = () => window.phoneTest.changed('before') > 0) {
  await page.evaluate(() => window.phoneTest.keep('before'));
  await tap();
  await lib.waitInPage(page, done);
}

const kind = (page) => page.$eval('#touch-left', (pane) => pane.dataset.kind);
const cross = (a, b) => a.x * b.y - a.y * b.x;
const minus = (a, b) => ({ x: a.x - b.x, y: a.y - b.y });

// The centres of player 1's paint laid in `count` stretches one after the
// other, each of at least 800 new pixels (seven ticks or so of moving).
async function paintTrail(page, count) {
  const centres = [];
  for (let i = 0; i < count; ++i) {
    await page.evaluate(() => window.phoneTest.keep('stretch'));
    await lib.waitInPage(page, () => window.phoneTest.freshGreen('stretch').n >= 800);
    centres.push(await page.evaluate(() => window.phoneTest.freshGreen('stretch')));
  }
  return centres;
}

for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
  test(`at ${viewport.width}x${viewport.height} with touch: all on screen, the menu by taps, a solo match by touch`, async () => {
    await withPhone(viewport, async (page) => {
      const at = await page.evaluate(() => {
        const box = (e) => {
          const r = e.getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        return {
          scrollWidth: document.documentElement.scrollWidth, innerWidth,
          frame: box(SmudgeclashPage.frame()),
          controls: ['touch-left', 'touch-right', 'touch-bar', 'touch-ways'].map((id) => box(document.getElementById(id))),
          ways: document.getElementById('touch-ways').textContent,
        };
      });
      assert.equal(at.scrollWidth, viewport.width, 'the page scrolls sideways');
      assert.equal(at.innerWidth, viewport.width);
      // As large as fits: the width in portrait, the height in landscape, the controls in what is left.
      const portrait = viewport.height > viewport.width;
      if (portrait) assert.deepEqual([at.frame.left, at.frame.top, at.frame.right], [0, 0, viewport.width]);
      else assert.deepEqual([at.frame.top, at.frame.bottom], [0, viewport.height]);
      for (const c of at.controls) {
        assert.ok(c.right <= at.frame.left || c.left >= at.frame.right || c.top >= at.frame.bottom,
          `a control lies over the frame: ${JSON.stringify(c)}`);
        assert.ok(c.left >= 0 && c.top >= 0 && c.right <= viewport.width && c.bottom <= viewport.height, 'off screen');
      }
      assert.match(at.ways, /touch/);
      assert.equal(lib.differing(await lib.readCanvas(page), firstMenu), 0);

      // The menu: a tap on "Credits", one on "Return to menu"; then the mark
      // back on "1P Game (Score)" by the buttons, left and up. The first
      // touch starts the sound.
      assert.equal(await kind(page), 'menu');
      assert.equal(await page.evaluate(() => Module.smudgeclashAudio.context), null);
      assert.equal(await page.isVisible(area('back')), false, 'Back on the main menu would close the game');
      await tapAndWait(page, () => tapFrame(page, 360, 300), () => window.phoneTest.changed('before') > 1000);
      await lib.waitInPage(page, () => Module.smudgeclashAudio.context?.state === 'running');
      await tapAndWait(page, () => tapFrame(page, 400, 330), () => window.phoneTest.changed('before') > 1000);
      await tapAndWait(page, () => tapArea(page, 'left'));
      await tapAndWait(page, () => tapArea(page, 'up'), () => window.canvasTest.differing('first') === 0);

      // A solo match: a tap on its item.
      await tapFrame(page, 120, 182);
      await page.waitForSelector(area('forward'), { timeout: lib.WAIT_MS });
      // "Leave" shows beside "?", both whole.
      const bar = await page.evaluate(() => [...document.querySelectorAll('#touch-bar, #touch-bar button')].map((e) => {
        const r = e.getBoundingClientRect();
        return r.width && [r.left, r.right, r.top, r.bottom];
      }));
      assert.equal(bar.length, 3);
      for (const b of bar.slice(1)) assert.ok(b && b[0] >= bar[0][0] && b[1] <= bar[0][1] && b[3] <= bar[0][3], 'a button cut off');
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), viewport.width);
      const screen = await lib.fingers(page);
      const forward = await lib.centreOf(page, area('forward'));
      const left = await lib.centreOf(page, area('left')), right = await lib.centreOf(page, area('right'));
      // Forward alone: straight on, down and to the right as it starts.
      await screen.down(1, forward);
      const straight = await paintTrail(page, 2);
      const heading = minus(straight[1], straight[0]);
      assert.ok(Math.abs(Math.atan2(heading.y, heading.x) - Math.PI / 4) < 0.2, `not straight on: ${JSON.stringify(straight)}`);
      // A second finger on turn left: it curves one way; slid onto turn
      // right, the other.
      await screen.down(2, left);
      const leftwards = await paintTrail(page, 3);
      assert.ok(cross(minus(leftwards[1], leftwards[0]), minus(leftwards[2], leftwards[1])) < 0,
        `no left turn: ${JSON.stringify(leftwards)}`);
      await screen.move(2, { x: (left.x + right.x) / 2, y: left.y + 5 });
      await screen.move(2, right);
      const rightwards = await paintTrail(page, 3);
      assert.ok(cross(minus(rightwards[1], rightwards[0]), minus(rightwards[2], rightwards[1])) > 0,
        `no right turn: ${JSON.stringify(rightwards)}`);
      // The forward thumb strays off its area, over the frame: still forward.
      await screen.move(1, await page.evaluate(() => {
        const r = SmudgeclashPage.frame().getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      }));
      await paintTrail(page, 1);
      // Forward let go: it turns where it stands, painting nothing new.
      await screen.up(1);
      await lib.waitForTicks(page, 3);
      await page.evaluate(() => window.phoneTest.keep('standing'));
      await lib.waitForTicks(page, 15);
      const standing = await page.evaluate(() => window.phoneTest.freshGreen('standing').n);
      assert.ok(standing < 100, `${standing} new pixels with forward let go`);
      await screen.up(2);
    });
  });
}

test('with touch, the Players screen gives a computer to play against', async () => {
  await withPhone({ width: 390, height: 844 }, async (page) => {
    await tapAndWait(page, () => tapArea(page, 'players'), () => window.phoneTest.changed('before') > 1000);
    assert.equal(await page.isVisible(area('back')), true);
    // Player 2's seat, twice: a controller, then the computer, easy.
    for (let i = 0; i < 2; ++i) await tapAndWait(page, () => tapFrame(page, 180, 212));
    // "Back": the menu as it was left.
    await tapAndWait(page, () => tapFrame(page, 265, 280), () => window.canvasTest.differing('first') === 0);
    await tapFrame(page, 120, 212);  // "2P Game (War)"
    await page.waitForSelector(area('forward'), { timeout: lib.WAIT_MS });
    await lib.waitInPage(page, ([pink]) => window.canvasTest.count(pink) > 500, [lib.PINK]);
  });
});

test('with touch, the help comes over the page and goes; a replay is watched by touch', async () => {
  await withPhone({ width: 390, height: 844 }, async (page) => {
    await page.tap('#touch-help');
    const help = await page.$eval('#help', (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, e.scrollWidth <= e.clientWidth];
    });
    assert.deepEqual(help, [0, 0, 390, 844, true]);
    assert.match(await page.textContent('#help'), /left thumb/);
    await page.tap('#help-hide');
    assert.equal(await page.isVisible('#help'), false);

    await page.tap('#touch-help');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.tap('#replay-open')]);
    await chooser.setFiles(GOLDEN);
    await lib.waitInPage(page, () => document.title.includes('Replay'));
    assert.equal(await page.isVisible('#help'), false, 'the help still covers the replay');
    assert.equal(await page.textContent(area('up')), 'Faster');
    await tapAndWait(page, () => tapArea(page, 'up'), () => document.title.includes('2x'));
    await tapAndWait(page, () => tapArea(page, 'back'), () => !document.title.includes('Replay'));
    await page.waitForSelector(area('players'), { timeout: lib.WAIT_MS });
  });
});

test('without touch the page is as it was: no controls, nothing of them loaded, clicks choose nothing', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 1280, height: 720 }]) {
    const context = await lib.newContext(browser, viewport);
    try {
      const asked = [];
      context.on('request', (r) => asked.push(new URL(r.url()).pathname));
      const page = await lib.openGame(context, server.url);
      await lib.waitInPage(page, () => SmudgeclashPage.settled());
      const at = await page.evaluate(() => {
        const r = SmudgeclashPage.frame().getBoundingClientRect();
        const h = document.getElementById('help').getBoundingClientRect();
        return { frame: [r.left, r.top, r.width], help: [h.top, h.height], touch: document.getElementById('touch').hidden,
          touchHelp: document.getElementById('help-touch').hidden, body: document.body.className };
      });
      assert.deepEqual([at.touch, at.touchHelp, at.body], [true, true, '']);
      assert.deepEqual(asked.filter((p) => p.startsWith('/touch')), []);
      if (viewport.width === 390) {
        // The frame across the width, the help below it, as ever.
        assert.deepEqual(at.frame, [0, 116, 390]);
        assert.deepEqual(at.help, [524, 320]);
      }
      await lib.keepFrame(page, 'first', firstMenu);
      const box = await page.evaluate(() => SmudgeclashPage.frame().getBoundingClientRect().toJSON());
      await page.mouse.click(box.left + box.width * 360 / 640, box.top + box.height * 300 / 480);
      await lib.waitForTicks(page, 10);
      assert.equal(await page.evaluate(() => window.canvasTest.differing('first')), 0);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  }
});
