// The timed half of bench/measure_web.sh: the first frame on screen after
// navigation beside a bare page's, and the tick intervals of a four-player
// match, in headless Chromium driven by playwright-core. Times come from the
// page's own clock (performance.now(), whose zero is the start of the
// navigation).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const lib = require('../tests/web/lib');

const RUNS = Number(process.env.RUNS || 8);
const MATCH_MS = 60000;

// The floor for the first frame: a page that draws the game's first menu
// picture from a PNG onto a 640x480 canvas, and nothing else.
const BARE_PAGE = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Bare</title>
<style>html, body { margin: 0; background: #000; }</style></head>
<body><canvas id="game" width="640" height="480"></canvas>
<script>
  const picture = new Image();
  picture.onload = () => {
    document.getElementById('game').getContext('2d').drawImage(picture, 0, 0);
    window.bareDrawnAt = performance.now();
  };
  picture.src = 'menu.png';
</script></body></html>
`;

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// The first rendering update after the first frame reached the canvas (the
// game's, or the bare page's): when it is on screen. Timed when that update's
// animation-frame callback runs, just before the browser renders it; not by
// the callback's argument, the time the update was due, which may be before
// a long task that drew the frame.
function watchFirstPaint() {
  const poll = () => {
    const game = window.Module && Module.smudgeclash && Module.smudgeclash.firstFrameAt !== undefined;
    if (game || window.bareDrawnAt !== undefined) {
      window.firstPaintAt = performance.now();
      return;
    }
    requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
}

async function firstPaint(browser, url) {
  const context = await lib.newContext(browser);
  try {
    const page = await context.newPage();
    await page.addInitScript(watchFirstPaint);
    await page.goto(url);
    await page.waitForFunction(() => window.firstPaintAt !== undefined, null, { timeout: lib.WAIT_MS });
    return await page.evaluate(() => window.firstPaintAt);
  } finally {
    await context.close();
  }
}

// The game's first menu frame as a PNG, for the bare page, as the browser
// itself encodes it.
async function menuPicture(browser, url) {
  const context = await lib.newContext(browser);
  try {
    const page = await lib.openGame(context, url);
    const data = await page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
    return Buffer.from(data.slice(data.indexOf(',') + 1), 'base64');
  } finally {
    await context.close();
  }
}

// The game's page and the bare page in turns, each in a fresh context (nothing
// cached), so that both meet the machine's drift alike.
async function measureStart(browser, url) {
  const game = [], bare = [];
  for (let i = 0; i < RUNS; ++i) {
    game.push(await firstPaint(browser, url));
    bare.push(await firstPaint(browser, url + 'bare.html'));
  }
  const median = (v) => {
    const s = [...v].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  };
  const show = (v) => v.map((t) => t.toFixed(0)).join(' ');
  console.log(`navigation to first frame on screen, game (ms): ${show(game)}`);
  console.log(`navigation to first frame on screen, bare page (ms): ${show(bare)}`);
  const [g, b] = [median(game), median(bare)];
  console.log(`first frame on screen, medians over ${RUNS} alternating runs: game ${g.toFixed(0)} ms, ` +
    `bare page ${b.toFixed(0)} ms, ratio ${(g / b).toFixed(2)} (goal <= 1.5; worst game ` +
    `${Math.max(...game).toFixed(0)} ms, budget 1000 ms)`);
}

// Down three times to "4P Game (War)", Space starts it; the players hold
// their forward keys so that the match paints all the time.
async function measureTicks(browser, url, shot) {
  const context = await lib.newContext(browser);
  try {
    const page = await lib.openGame(context, url);
    for (let i = 0; i < 3; ++i) {
      await lib.keepFrame(page, 'before', await lib.readCanvas(page));
      await lib.holdKeyUntil(page, 'ArrowDown', () => window.canvasTest.differing('before') > 0);
    }
    await lib.keepFrame(page, 'menu', await lib.readCanvas(page));
    await lib.holdKeyUntil(page, 'Space', () => window.canvasTest.differing('menu') > 20000);
    for (const key of ['ArrowUp', 'KeyA', 'KeyU', 'Numpad8']) await page.keyboard.down(key);
    const from = await lib.tickCount(page);
    await page.waitForTimeout(MATCH_MS);
    const ticks = await page.evaluate((n) => window.smudgeclashTicks.slice(n), from);
    if (shot) await page.screenshot({ path: shot });
    const gaps = ticks.slice(1).map((t, i) => t - ticks[i]);
    const mean = (ticks[ticks.length - 1] - ticks[0]) / gaps.length;
    gaps.sort((a, b) => a - b);
    console.log(`tick intervals over ${MATCH_MS / 1000} s of a four-player match: mean ${mean.toFixed(2)} ms, ` +
      `99th percentile ${quantile(gaps, 0.99).toFixed(1)} ms, worst ${gaps[gaps.length - 1].toFixed(1)} ms ` +
      `(${gaps.length} intervals; budget mean 33.0 ms)`);
  } finally {
    await context.close();
  }
}

// The site's files and the bare page, served from one folder.
function servedFolder(site) {
  const folder = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'smudgeclash-bench-'));
  for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(folder, name));
  fs.writeFileSync(path.join(folder, 'bare.html'), BARE_PAGE);
  return folder;
}

(async () => {
  const folder = servedFolder(process.env.SMUDGECLASH_SITE);
  const server = await lib.startServer(folder);
  const browser = await lib.launchBrowser();
  try {
    fs.writeFileSync(path.join(folder, 'menu.png'), await menuPicture(browser, server.url));
    await measureStart(browser, server.url);
    if (process.env.START_ONLY !== '1') await measureTicks(browser, server.url, process.argv[2]);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
