// Shared by the browser tests: the page served as a static folder by
// python3 -m http.server, Debian's Chromium driven by playwright-core, and
// readings of the game's canvas. Nothing waits a fixed time: every wait is
// for a state, with a generous limit.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const zlib = require('node:zlib');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const SITE = process.env.SMUDGECLASH_SITE;
const CHROMIUM = process.env.SMUDGECLASH_CHROMIUM || '/usr/bin/chromium';
const WAIT_MS = 60000;

// The static folder on a free port of the loopback address.
async function startServer(folder = SITE) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + seen)), WAIT_MS);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`http.server exited (${code}): ${seen}`)));
  });
  server.stderr.resume();  // request logs
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// Chromium as the test machine has it, nothing downloaded; Playwright gives
// it a fresh profile of its own and removes it on close. Each test opens a
// context of its own: its own storage.
async function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}

async function newContext(browser, viewport = { width: 1400, height: 1000 }) {
  return browser.newContext({ viewport });
}

// A phone as Chromium emulates one: its viewport, three device pixels to a
// CSS pixel, touch and no mouse.
async function newPhoneContext(browser, viewport = { width: 390, height: 844 }) {
  return browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
}

// Fingers on the page's touch screen, over CDP: several held at once, each
// put down, moved and lifted on its own, at { x, y } in CSS pixels.
async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const held = new Map();
  const points = (ids) => ids.map((id) => ({ id, x: held.get(id).x, y: held.get(id).y }));
  return {
    async down(id, at) {
      held.set(id, at);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points([...held.keys()]) });
    },
    async move(id, at) {
      held.set(id, at);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points([...held.keys()]) });
    },
    async up(id) {
      const lifted = points([id]);
      held.delete(id);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
    },
  };
}

// The centre of the page's element `selector`, in CSS pixels.
async function centreOf(page, selector) {
  return page.$eval(selector, (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
}

// Opens the game and waits for its first frame. `before` runs in the page
// before any of its scripts (to break the storage, say).
async function openGame(context, url, before) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.addInitScript(() => {
    window.smudgeclashTicks = [];
    // Readings of the canvas, in the page, so that a wait sees a change
    // within the tick it happens in: frames kept by name, compared in full
    // or outside a box [x0, y0, x1, y1), and colours counted.
    const pixels = () => document.getElementById('game').getContext('2d').getImageData(0, 0, 640, 480).data;
    window.canvasTest = {
      frames: {},
      keep(name, base64) { this.frames[name] = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)); },
      differing(name, box) {
        const a = pixels(), b = this.frames[name];
        let n = 0;
        for (let i = 0; i < a.length; i += 4) {
          if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
          const x = (i / 4) % 640, y = Math.floor(i / 2560);
          if (!box || x < box[0] || y < box[1] || x >= box[2] || y >= box[3]) ++n;
        }
        return n;
      },
      count([r, g, b]) {
        const a = pixels();
        let n = 0;
        for (let i = 0; i < a.length; i += 4) n += a[i] === r && a[i + 1] === g && a[i + 2] === b;
        return n;
      },
    };
  });
  if (before) await page.addInitScript(before);
  await page.goto(url);
  await waitForTicks(page, 1);
  return page;
}

async function tickCount(page) {
  return page.evaluate(() => window.smudgeclashTicks.length);
}

// Waits until the game has run `count` more ticks than `from` (default: now),
// allowing a minute more than the ticks take.
async function waitForTicks(page, count, from) {
  const start = from ?? (await tickCount(page).catch(() => 0));
  await page.waitForFunction(([n]) => window.smudgeclashTicks && window.smudgeclashTicks.length >= n,
    [start + count], { timeout: WAIT_MS + count * 34, polling: 10 });
}

// The canvas as RGBA bytes, 640 x 480.
async function readCanvas(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('game');
    const bytes = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  });
  return Buffer.from(data, 'base64');
}

// Keeps a frame (RGBA bytes) in the page under a name, for the page-side readings.
async function keepFrame(page, name, rgba) {
  await page.evaluate(([n, data]) => window.canvasTest.keep(n, data), [name, rgba.toString('base64')]);
}

// Waits until `predicate` (run in the page, with `arg`) holds.
async function waitInPage(page, predicate, arg) {
  await page.waitForFunction(predicate, arg, { timeout: WAIT_MS, polling: 5 });
}

// Holds a key until `predicate` (run in the page) holds, then releases it.
async function holdKeyUntil(page, key, predicate, arg) {
  await page.keyboard.down(key);
  try {
    await waitInPage(page, predicate, arg);
  } finally {
    await page.keyboard.up(key);
  }
}

// How many pixels of two canvases differ.
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4) n += a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2];
  return n;
}

// The desktop's first menu frame, written by the native build's tool; with
// the bytes of a record file when given.
// With { replay: FILE } instead, the results frame watching that replay ends on.
function desktopFirstFrame(record) {
  const tool = process.env.SMUDGECLASH_DESKTOP_FRAME_TOOL;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'smudgeclash-frame-'));
  try {
    const args = [path.join(dir, 'menu.rgba')];
    if (record?.replay) {
      args.push('--replay=' + record.replay);
    } else if (record !== undefined) {
      args.push(path.join(dir, 'highscore.dat'));
      fs.writeFileSync(args[1], Buffer.from(record, 'latin1'));
    }
    const run = spawnSync(tool, args, { stdio: 'inherit' });
    if (run.status !== 0) throw new Error(`${tool} failed`);
    return fs.readFileSync(args[0]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A PNG (8 bits a channel, RGB or RGBA, not interlaced, as a browser's
// screenshot is) as { width, height, rgba }.
function decodePng(png) {
  let width = 0, height = 0, channels = 0;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG layout');
    } else if (type === 'IDAT') {
      chunks.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0, b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + i] = (line[i] + predicted) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + 3);
  return { width, height, rgba };
}

// Player colours on the canvas.
const GREEN = [128, 255, 128];  // player 1
const PINK = [255, 128, 255];   // player 2

module.exports = {
  startServer, launchBrowser, newContext, newPhoneContext, fingers, centreOf, openGame, tickCount, waitForTicks, readCanvas, keepFrame, waitInPage,
  holdKeyUntil, differing, desktopFirstFrame, decodePng, GREEN, PINK, WAIT_MS,
};
