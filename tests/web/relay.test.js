// The page as a public relay serves it: "Create an online game" makes a room
// and shows its link; a second browser opening that link joins the game, and
// the creator, its host, starts a match that both play; a phone that opens
// the link plays its seat by touch.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const lib = require('./lib');

// The relay program sits beside the native tests' tools in its build.
const RELAY = path.join(path.dirname(process.env.SMUDGECLASH_DESKTOP_FRAME_TOOL || '.'), '..', 'smudgeclash-relay');

let relay;
let browser;

// The relay on a free port of 127.0.0.1: its address once it says it listens.
async function startRelay() {
  const child = spawn(RELAY, ['--port', '0', '--address', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('the relay did not start: ' + seen)), lib.WAIT_MS);
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`the relay exited (${code}): ${seen}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill('SIGKILL') };
}

before(async () => {
  if (!fs.existsSync(RELAY)) return;
  relay = await startRelay();
  browser = await lib.launchBrowser();
});

after(async () => {
  await browser?.close();
  relay?.stop();
});

// A room created on the relay's page by a desktop: its page, and the link
// it shows for the others.
async function createRoom(context) {
  const host = await lib.openGame(context, relay.url);
  await host.waitForSelector('#online-create', { state: 'visible', timeout: lib.WAIT_MS });
  await Promise.all([host.waitForNavigation(), host.click('#online-create')]);
  await lib.waitForTicks(host, 1);
  await host.waitForSelector('#online-link', { state: 'visible', timeout: lib.WAIT_MS });
  const link = await host.textContent('#online-link');
  assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/\?room=[2-9A-HJ-NP-Z]{6}$/);
  await lib.waitInPage(host, () => document.title.includes('hosting at'));
  return { host, link };
}

// The guest's page at `link`, once it has joined and shows its waiting screen.
async function join(context, link) {
  const guest = await lib.openGame(context, link);
  const code = link.slice(link.indexOf('=') + 1);
  await lib.waitInPage(guest, ([c]) => document.title.includes('online at') && document.title.endsWith(c), [code]);
  await lib.keepFrame(guest, 'waiting', await lib.readCanvas(guest));
  return guest;
}

// The host's menu: down to "2P Game (War)", then Space; the guest's screen becomes the match.
async function startTwoPlayers(host, guest) {
  const menu = await lib.readCanvas(host);
  await lib.keepFrame(host, 'menu', menu);
  await lib.holdKeyUntil(host, 'ArrowDown', () => window.canvasTest.differing('menu') > 0);
  await lib.holdKeyUntil(host, 'Space', () => window.canvasTest.differing('menu') > 20000);
  await lib.waitInPage(guest, () => window.canvasTest.differing('waiting') > 20000);
}

const bothColours = ([green, pink]) => window.canvasTest.count(green) > 500 && window.canvasTest.count(pink) > 500;

test('a game created on the relay\'s page is joined by its link and plays', { skip: !fs.existsSync(RELAY) && 'no relay program built' }, async () => {
  // Viewports with room for the help beside the frame, where the online choices are.
  const hostContext = await lib.newContext(browser, { width: 1280, height: 720 });
  const guestContext = await lib.newContext(browser, { width: 1280, height: 720 });
  try {
    const { host, link } = await createRoom(hostContext);
    const guest = await join(guestContext, link);
    await startTwoPlayers(host, guest);
    // Each drives its own brush: both colours show on both pages.
    await host.keyboard.down('ArrowUp');
    await guest.keyboard.down('ArrowUp');
    for (const page of [host, guest]) await lib.waitInPage(page, bothColours, [lib.GREEN, lib.PINK]);
    await host.keyboard.up('ArrowUp');
    await guest.keyboard.up('ArrowUp');
    assert.deepEqual(host.errors, []);
    assert.deepEqual(guest.errors, []);
  } finally {
    await hostContext.close();
    await guestContext.close();
  }
});

test('a phone joins a room by its link and plays its seat by touch', { skip: !fs.existsSync(RELAY) && 'no relay program built' }, async () => {
  const hostContext = await lib.newContext(browser, { width: 1280, height: 720 });
  const phoneContext = await lib.newPhoneContext(browser);
  try {
    const { host, link } = await createRoom(hostContext);
    const phone = await join(phoneContext, link);
    // The waiting screen: no way to close the game by mistake, Back leaves it.
    await phone.waitForSelector('.sc-pane [data-touch="back"]', { timeout: lib.WAIT_MS });
    await startTwoPlayers(host, phone);
    await phone.waitForSelector('.sc-pane [data-touch="forward"]', { timeout: lib.WAIT_MS });
    const screen = await lib.fingers(phone);
    await host.keyboard.down('ArrowUp');
    await screen.down(1, await lib.centreOf(phone, '.sc-pane [data-touch="forward"]'));
    for (const page of [host, phone]) await lib.waitInPage(page, bothColours, [lib.GREEN, lib.PINK]);
    await screen.up(1);
    await host.keyboard.up('ArrowUp');
    assert.deepEqual(host.errors, []);
    assert.deepEqual(phone.errors, []);
  } finally {
    await hostContext.close();
    await phoneContext.close();
  }
});
