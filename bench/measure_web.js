// The timed half of bench/measure_web.sh: the first frame on screen after
// navigation, and the tick intervals of a four-player match, in headless
// Chromium driven by playwright-core. Times come from the page's own clock
// (performance.now(), whose zero is the start of the navigation).
'use strict';

const lib = require('../tests/web/lib');

const RUNS = 10;
const MATCH_MS = 60000;

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// The first rendering update after the game's first frame reached the
// canvas: when it is on screen.
function watchFirstPaint() {
  const poll = (now) => {
    if (window.Module && Module.smudgeclash && Module.smudgeclash.firstFrameAt !== undefined) {
      window.firstPaintAt = now;
      return;
    }
    requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
}

async function measureStart(browser, url) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const context = await lib.newContext(browser);
    try {
      const page = await context.newPage();
      await page.addInitScript(watchFirstPaint);
      await page.goto(url);
      await page.waitForFunction(() => window.firstPaintAt !== undefined, null, { timeout: lib.WAIT_MS });
      times.push(await page.evaluate(() => window.firstPaintAt));
    } finally {
      await context.close();
    }
  }
  times.sort((a, b) => a - b);
  console.log(`navigation to first frame on screen: median ${quantile(times, 0.5).toFixed(0)} ms, ` +
    `worst ${times[times.length - 1].toFixed(0)} ms over ${RUNS} runs (budget 1000 ms)`);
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

(async () => {
  const server = await lib.startServer();
  const browser = await lib.launchBrowser();
  try {
    await measureStart(browser, server.url);
    await measureTicks(browser, server.url, process.argv[2]);
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
