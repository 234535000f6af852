// The browser build played in Debian's Chromium: the same first frame as the
// desktop, a two-player match by key presses, keys that never scroll the
// page, the pause without focus, Exit, sound after the first key press, a
// gamepad, a computer seat named in the page's address.
'use strict';

const assert = require('node:assert/strict');
const { after, afterEach, before, beforeEach, test } = require('node:test');
const lib = require('./lib');

// The cursor mark's column, left of the menu items: all that differs
// between menus with the cursor on different items.
const CURSOR_COLUMN = [0, 165, 50, 350];

let server;
let browser;
let context;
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

beforeEach(async () => {
  context = await lib.newContext(browser);
});

afterEach(async () => {
  await context.close();
});

// The game, with the desktop's first menu frame kept in the page as "first".
async function open() {
  const page = await lib.openGame(context, server.url);
  await lib.keepFrame(page, 'first', firstMenu);
  return page;
}

// Page-side predicates.
const cursorMoved = () => window.canvasTest.differing('first') > 0;
const aMenu = ([box]) => window.canvasTest.differing('first', box) === 0;
const notAMenu = ([box]) => window.canvasTest.differing('first', box) > 0;

test('the first menu frame equals the desktop game\'s, pixel for pixel', async () => {
  const page = await open();
  const frame = await lib.readCanvas(page);
  assert.equal(frame.length, firstMenu.length);
  assert.equal(lib.differing(frame, firstMenu), 0);
  assert.deepEqual(page.errors, []);
});

test('a two-player match started by keys paints both colours; Escape returns to the menu', async () => {
  const page = await open();
  // Down to "2P Game (War)", then Space starts it.
  await lib.holdKeyUntil(page, 'ArrowDown', cursorMoved);
  const onTwo = await lib.readCanvas(page);
  assert.ok(lib.differing(onTwo, firstMenu) < 100, 'only the cursor moved');
  await lib.holdKeyUntil(page, 'Space', notAMenu, [CURSOR_COLUMN]);
  // Player 1 (Up) and player 2 (A) drive forward until both colours show.
  await page.keyboard.down('ArrowUp');
  await page.keyboard.down('KeyA');
  await lib.waitInPage(page, ([green, pink]) => window.canvasTest.count(green) > 500 && window.canvasTest.count(pink) > 500,
    [lib.GREEN, lib.PINK]);
  await page.keyboard.up('ArrowUp');
  await page.keyboard.up('KeyA');
  // Escape ends the match: the menu as it was, the cursor still on 2P...
  await page.keyboard.press('Escape');
  await lib.waitInPage(page, aMenu, [CURSOR_COLUMN]);
  await lib.waitForTicks(page, 2);
  assert.equal(lib.differing(await lib.readCanvas(page), onTwo), 0);
  // ...and once the cursor is back on 1P, the very first menu frame.
  await lib.holdKeyUntil(page, 'ArrowUp', aMenu, [null]);
  assert.deepEqual(page.errors, []);
});

test('a computer seat named in the address plays the war by itself', async () => {
  const page = await lib.openGame(context, server.url + '?computer=2=hard');
  await lib.keepFrame(page, 'first', firstMenu);
  assert.equal(lib.differing(await lib.readCanvas(page), firstMenu), 0, 'the same menu');
  await lib.holdKeyUntil(page, 'ArrowDown', cursorMoved);
  await lib.holdKeyUntil(page, 'Space', notAMenu, [CURSOR_COLUMN]);
  // Nobody touches a key: player 2's colour spreads, player 1's stays a disc.
  await lib.waitInPage(page, ([pink]) => window.canvasTest.count(pink) > 3000, [lib.PINK]);
  const pink = await page.evaluate(([p]) => window.canvasTest.count(p), [lib.PINK]);
  await lib.waitInPage(page, ([p, n]) => window.canvasTest.count(p) > n + 3000, [lib.PINK, pink]);
  assert.ok(await page.evaluate(([g]) => window.canvasTest.count(g), [lib.GREEN]) < 1000);
  await page.keyboard.press('Escape');
  await lib.waitInPage(page, aMenu, [CURSOR_COLUMN]);
  assert.deepEqual(page.errors, []);
});

test('the game\'s keys neither scroll nor leave the page', async () => {
  const page = await open();
  // Make the page taller than the window, so that it could scroll.
  await page.evaluate(() => {
    for (const element of [document.documentElement, document.body]) {
      element.style.overflow = 'visible';
      element.style.height = 'auto';
    }
    const tall = document.createElement('div');
    tall.style.height = '5000px';
    document.body.appendChild(tall);
    window.scrollTo(0, 0);
  });
  const where = page.url();
  for (const key of ['ArrowDown', 'Space', 'ArrowRight', 'ArrowUp', 'ArrowLeft', 'Backspace', 'Numpad2', 'Numpad8']) {
    const ticks = await lib.tickCount(page);
    await page.keyboard.down(key);
    await lib.waitForTicks(page, 3, ticks);
    await page.keyboard.up(key);
    await lib.waitForTicks(page, 1);
    assert.equal(await page.evaluate(() => window.scrollY), 0, key + ' scrolled the page');
  }
  // Page Down is no key of the game: the page does scroll, so it could have.
  await page.keyboard.press('PageDown');
  await page.waitForFunction(() => window.scrollY > 0, null, { timeout: lib.WAIT_MS });
  assert.equal(page.url(), where);
});

test('without the focus the game pauses, and goes on where it was', async () => {
  const page = await open();
  // Headless pages count as focused unless told not to; a second page in
  // front then takes the focus.
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.bringToFront();
  await page.evaluate(() => window.focus());
  await page.waitForFunction(() => document.hasFocus(), null, { timeout: lib.WAIT_MS });
  await page.waitForFunction(() => document.title === 'Smudgeclash', null, { timeout: lib.WAIT_MS });
  // Into a one-player match, which counts its time in ticks.
  await lib.holdKeyUntil(page, 'Space', notAMenu, [CURSOR_COLUMN]);
  await lib.waitForTicks(page, 30);

  const other = await context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.title === 'Smudgeclash [Pause]', null, { timeout: lib.WAIT_MS });
  const paused = await lib.readCanvas(page);
  const ticks = await lib.tickCount(page);
  // A second of nothing: no tick, the same frame.
  await other.waitForTimeout(1000);
  assert.equal(await lib.tickCount(page), ticks);
  assert.equal(lib.differing(await lib.readCanvas(page), paused), 0);

  await page.bringToFront();
  await page.evaluate(() => window.focus());
  await page.waitForFunction(() => document.title === 'Smudgeclash', null, { timeout: lib.WAIT_MS });
  await lib.waitForTicks(page, 10, ticks);
  // The ticks go on an interval apart: none is made up for the pause.
  const gaps = await page.evaluate((n) => {
    const t = window.smudgeclashTicks;
    return t.slice(n, n + 9).map((v, i) => v - t[n + i - 1]);
  }, ticks + 1);
  assert.ok(Math.min(...gaps) >= 25, 'ticks caught up: ' + gaps.join(', '));
  await other.close();
});

test('Exit ends the game and leaves a still page that says so', async () => {
  const page = await open();
  // Up from "1P Game" goes round to "Exit".
  await lib.holdKeyUntil(page, 'ArrowUp', cursorMoved);
  await page.keyboard.down('Enter');
  await page.waitForSelector('#ended', { state: 'visible', timeout: lib.WAIT_MS });
  await page.keyboard.up('Enter');
  assert.match(await page.textContent('#ended'), /ended.*[Rr]eload/);
  assert.equal(await page.isVisible('#game'), false);
  assert.equal(await page.title(), 'Smudgeclash');
  // No tick after the end, whatever is pressed.
  const ticks = await lib.tickCount(page);
  await page.keyboard.press('Space');
  await page.waitForTimeout(300);
  assert.equal(await lib.tickCount(page), ticks);
  assert.deepEqual(page.errors, []);
});

test('the first key press starts the sound; before it the game runs silent', async () => {
  const page = await open();
  await lib.waitForTicks(page, 10);
  assert.equal(await page.evaluate(() => Module.smudgeclashAudio.context), null);
  await page.keyboard.press('Shift');
  await page.waitForFunction(() => Module.smudgeclashAudio.context !== null, null, { timeout: lib.WAIT_MS });
  await lib.waitForTicks(page, 10);
  assert.deepEqual(page.errors, []);
});

// Before the page's scripts: one gamepad in the standard layout, whose
// buttons the test holds and lets go through window.fakePad.
function fakeGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.fakePad = { index: 0, id: 'Test pad', connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0] };
  Object.defineProperty(navigator, 'getGamepads', { value: () => [window.fakePad, null, null, null] });
}

// Holds a gamepad button (standard numbering) until `predicate` holds in the page.
async function holdPadUntil(page, button, predicate, arg) {
  const set = (down) => page.evaluate(([b, d]) => {
    window.fakePad.buttons[b] = { pressed: d, touched: d, value: d ? 1 : 0 };
  }, [button, down]);
  await set(true);
  try {
    await lib.waitInPage(page, predicate, arg);
  } finally {
    await set(false);
  }
}

test('a gamepad moves the menu mark with its D-pad, starts with A and drives player 1', async () => {
  const page = await lib.openGame(context, server.url, fakeGamepad);
  await lib.keepFrame(page, 'first', firstMenu);
  await holdPadUntil(page, 13, cursorMoved);  // D-pad down: onto "2P Game (War)"
  const onTwo = await lib.readCanvas(page);
  // A starts the match, and held on drives player 1 forward.
  await holdPadUntil(page, 0, ([green]) => window.canvasTest.count(green) > 500, [lib.GREEN]);
  // B stands for Escape: back to the menu, the mark still on "2P Game (War)".
  await holdPadUntil(page, 1, aMenu, [CURSOR_COLUMN]);
  await lib.waitForTicks(page, 2);
  assert.equal(lib.differing(await lib.readCanvas(page), onTwo), 0);
  assert.deepEqual(page.errors, []);
});
