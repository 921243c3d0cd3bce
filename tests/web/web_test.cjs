// The browser build in a real browser: Debian's chromium, headless, driven by puppeteer-core, against
// the page served on 127.0.0.1 by this test. A phone's viewport (390 x 844 CSS pixels at 3 device
// pixels each, touch). Steps:
//   1. load the page on a battle of stage 1 and wait for the first drawn frame (timed from navigation)
//   2. press, slide and release a finger on the board's largest chain (DevTools touch events) and
//      check through the game's read-only status that its cells were destroyed; then the mouse
//   3. win stage 1 with the built-in player (?autoplay=1&seed=1&stage=1)
//   4. reload and check the win is still stored
//   5. damage the stored progress file and check the game starts anyway, the file moved aside as it was
// Screenshots of each step go to the output folder; the sizes and times to its results.json.
//
//   node tests/web/web_test.cjs <page folder> <output folder>
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const pageDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
const chromium = process.env.CHAINPAW_CHROMIUM || '/usr/bin/chromium';
// The built-in player's whole battle at the page's own pace: generous, as software drawing is slow.
const winTimeoutMs = Number(process.env.CHAINPAW_WEB_WIN_TIMEOUT_MS || 600000);

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

// Serves the page folder only, on the loopback address; what is asked for and its gzip size are kept.
function serve(root) {
  const served = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname)));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end('not found'); return; }
      if (!served.has(url.pathname))
        served.set(url.pathname, { bytes: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length });
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({ server, served })));
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAILED ') + what);
  if (!ok) failures.push(what);
  return ok;
}

async function status(page) {
  return page.evaluate(() => window.chainpaw.status());
}

async function waitFor(page, what, predicate, timeoutMs, pollMs = 250) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await status(page);
    if (predicate(last)) return last;
    const message = await page.evaluate(() => document.getElementById('message').textContent);
    if (message) throw new Error(`${what}: the page says "${message}"`);
    await new Promise(r => setTimeout(r, pollMs));
  }
  throw new Error(`${what}: not within ${timeoutMs} ms; the game last said ${JSON.stringify(last)}`);
}

async function firstFrame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.chainpawFirstFrameAt !== undefined ||
                                   document.getElementById('message').textContent !== '', { timeout: 60000 });
  const message = await page.evaluate(() => document.getElementById('message').textContent);
  if (message) throw new Error(`the page says "${message}"`);
  // performance.now() counts from the navigation's start.
  return page.evaluate(() => window.chainpawFirstFrameAt);
}

async function shot(page, name) {
  const file = path.join(outDir, name);
  await page.screenshot({ path: file });
  console.log(`       screenshot ${file}`);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, served } = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  // A profile of its own: the page's stored progress starts empty and lives across the reload.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chainpaw-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
           '--mute-audio', '--autoplay-policy=user-gesture-required'],
  });
  const results = {};
  try {
    const page = await browser.newPage();
    const consoleLines = [];
    page.on('console', m => consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', e => consoleLines.push(`pageerror: ${e.message}`));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();

    // 1. A battle of stage 1, played by hand.
    results.firstFrameMs = await firstFrame(page, base + '?seed=1&stage=1');
    results.runtimeReadyMs = await page.evaluate(() => window.chainpawRuntimeReadyAt);
    check(results.firstFrameMs > 0, `first frame ${results.firstFrameMs.toFixed(0)} ms after navigation ` +
          `(code and files ready at ${results.runtimeReadyMs.toFixed(0)} ms)`);
    results.loaded = [...served.entries()].map(([p, s]) => ({ path: p, ...s }));
    results.bytes = results.loaded.reduce((a, f) => a + f.bytes, 0);
    results.gzipBytes = results.loaded.reduce((a, f) => a + f.gzip, 0);
    check(results.gzipBytes > 0, `the page loads ${(results.bytes / 1e6).toFixed(2)} MB, ` +
          `${(results.gzipBytes / 1e6).toFixed(2)} MB compressed`);
    let s = await status(page);
    check(Math.abs(s.pixelRatio - 3) < 0.01, `drawn at the device pixel ratio (${s.pixelRatio})`);
    const scroll = await page.evaluate(() => [document.scrollingElement.scrollHeight, innerHeight]);
    check(scroll[0] <= scroll[1], `the page does not scroll (${scroll[0]} <= ${scroll[1]})`);
    s = await waitFor(page, 'the board taking a touch', st => st.touchable && st.largestChain, 60000);
    await shot(page, '1-battle.png');

    // The page going hidden pauses the game and its sound; coming back resumes both. (Headless pages
    // never hide, so the page is told it is hidden as a browser would tell it.)
    const setHidden = hidden => page.evaluate(h => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await setHidden(true);
    await new Promise(r => setTimeout(r, 300));
    const hiddenAt = (await status(page)).frame;
    await new Promise(r => setTimeout(r, 1000));
    const hiddenLater = await status(page);
    const soundHidden = await page.evaluate(() => Module.SDL2.audioContext.state);
    check(hiddenLater.frame === hiddenAt, `no frames run while hidden (${hiddenAt} -> ${hiddenLater.frame})`);
    check(soundHidden === 'suspended', `the sound is paused while hidden (${soundHidden})`);
    await setHidden(false);
    await new Promise(r => setTimeout(r, 1000));
    check((await status(page)).frame > hiddenLater.frame, 'frames run again once visible');

    // 2. Press, slide along, release: one finger through the DevTools protocol.
    const before = s.cellsDestroyed;
    const at = s.largestChain;
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
    await touch('touchStart', at.x, at.y);
    for (let i = 1; i <= 6; ++i) {
      await new Promise(r => setTimeout(r, 50));
      await touch('touchMove', at.x + i * 2, at.y + i);
    }
    await shot(page, '2-chain-held.png');
    await new Promise(r => setTimeout(r, 300));
    await touch('touchEnd', 0, 0);
    const soundAfterTouch = await page.evaluate(() => Module.SDL2.audioContext.state);
    // Headless Chromium lets sound start without a gesture (soundBefore says so); what is checked is
    // that sound held back since the page was hidden comes back with a touch.
    check(soundAfterTouch === 'running',
          `held sound resumes with a touch (${soundBefore} at load, ${soundHidden} while hidden, ${soundAfterTouch} after the touch)`);
    s = await waitFor(page, 'the touched chain destroyed', st => st.cellsDestroyed - before >= at.size, 30000);
    check(s.cellsDestroyed - before >= at.size && s.releases === 1,
          `the touched chain of ${at.size} destroyed ${s.cellsDestroyed - before} cell(s)`);
    await shot(page, '3-after-chain.png');

    // The same with the mouse: press, drag, release on the next largest chain.
    s = await waitFor(page, 'the board taking the next touch', st => st.touchable && st.largestChain, 60000);
    const mouseBefore = s.cellsDestroyed;
    const m = s.largestChain;
    await page.mouse.move(m.x, m.y);
    await page.mouse.down();
    await page.mouse.move(m.x + 6, m.y + 3, { steps: 5 });
    await new Promise(r => setTimeout(r, 300));
    await page.mouse.up();
    s = await waitFor(page, 'the clicked chain destroyed', st => st.cellsDestroyed - mouseBefore >= m.size, 30000);
    check(s.cellsDestroyed - mouseBefore >= m.size && s.releases === 2,
          `the chain of ${m.size} played with the mouse destroyed ${s.cellsDestroyed - mouseBefore} cell(s)`);

    // 3. The built-in player wins stage 1.
    const started = Date.now();
    await firstFrame(page, base + '?autoplay=1&seed=1&stage=1');
    s = await waitFor(page, 'the built-in player winning stage 1', st => st.autoplay === 'Win' || st.autoplay === 'Lose',
                      winTimeoutMs, 1000);
    results.winSeconds = (Date.now() - started) / 1000;
    check(s.autoplay === 'Win', `the built-in player's result on stage 1: ${s.autoplay} after ${s.frame} frames ` +
          `(${results.winSeconds.toFixed(0)} s)`);
    check(s.stagesCleared >= 1, `stages cleared after the win: ${s.stagesCleared}`);
    // The result panel comes up after the last monster's end.
    await new Promise(r => setTimeout(r, 4000));
    await shot(page, '4-won.png');
    // The win's write is copied to IndexedDB; the reload must not come before the copy ends.
    await page.waitForFunction(() => { const p = window.chainpaw.persistence(); return p.copies > 0 && !p.inFlight; },
                               { timeout: 10000 });
    const persistence = await page.evaluate(() => window.chainpaw.persistence());
    check(persistence.error === '', `copies to lasting storage: ${persistence.copies}, error: "${persistence.error}"`);

    // 4. After a reload the win is still there.
    await firstFrame(page, base);
    s = await status(page);
    check(s.stagesCleared >= 1, `stages cleared after the reload: ${s.stagesCleared}`);
    // The analytics journal came back from lasting storage too, with the win in it (in the file or
    // its write-ahead log; SQLite keeps the text of a row as it is).
    const journal = await page.evaluate(() => {
      let text = '';
      for (const f of ['/persist/analytics.db', '/persist/analytics.db-wal'])
        if (FS.analyzePath(f).exists) text += new TextDecoder('latin1').decode(FS.readFile(f));
      return { bytes: text.length, clear: text.includes('STAGE_CLEAR'), start: text.includes('STAGE_START') };
    });
    check(journal.clear && journal.start,
          `the analytics journal kept the stage's start and clear across the reload (${journal.bytes} bytes)`);
    await new Promise(r => setTimeout(r, 1500));
    await shot(page, '5-reloaded.png');

    // 5. A damaged stored file: as on the desktop the game still starts, on fresh progress, with the
    // old file moved aside byte for byte and the first screen saying where it went.
    const damaged = await page.evaluate(() => new Promise(resolve => {
      const bytes = new Uint8Array(8192);
      for (let i = 0; i < bytes.length; ++i) bytes[i] = (i * 37 + 11) & 255;
      bytes.set(new TextEncoder().encode('SQLite format 3\0'), 0);  // a header, then nonsense
      FS.writeFile('/persist/progress.db', bytes);
      FS.syncfs(false, err => resolve({ error: String(err || ''), sum: bytes.reduce((a, b) => (a * 31 + b) >>> 0, 7) }));
    }));
    check(damaged.error === '', `a damaged progress file stored (${damaged.error})`);
    await firstFrame(page, base);
    s = await status(page);
    check(/damaged-\d{4}-\d\d-\d\dT/.test(s.movedTo), `the damaged file was moved aside to "${s.movedTo}"`);
    check(s.notice.includes(s.movedTo.split('/').pop()), `the first screen tells the player where: "${s.notice}"`);
    const moved = await page.evaluate(where => {
      const sum = f => FS.readFile(f).reduce((a, b) => (a * 31 + b) >>> 0, 7);
      return { size: FS.readFile(where).length, sum: sum(where), fresh: FS.analyzePath('/persist/progress.db').exists };
    }, s.movedTo);
    check(moved.size === 8192 && moved.sum === damaged.sum && moved.fresh,
          `the moved file holds the damaged bytes as they were (${moved.size} bytes), a fresh store took its place`);
    await new Promise(r => setTimeout(r, 1500));
    const held = await status(page);
    check(held.scene === 'Start' && held.frame > 30,
          `the game runs and holds its first screen for the player to read (${held.scene}, frame ${held.frame})`);
    await shot(page, '6-damaged-store.png');
    // The move itself reached lasting storage: after another reload the old file is still kept aside
    // and the fresh store opens as it is, with nothing more to say.
    await page.waitForFunction(() => !window.chainpaw.persistence().inFlight, { timeout: 10000 });
    await firstFrame(page, base);
    const again = await status(page);
    const kept = await page.evaluate(where => FS.analyzePath(where).exists, s.movedTo);
    check(kept && again.notice === '' && again.movedTo === '',
          `after another reload the moved file is kept (${kept}) and the fresh store opens quietly ("${again.notice}")`);

    // The damaged file's report in the log is the one error the page is meant to show.
    const errors = consoleLines.filter(l => (l.startsWith('error') || l.startsWith('pageerror')) &&
                                            !/\[storage\]|storage:/.test(l));
    check(errors.length === 0, `no errors on the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    fs.writeFileSync(path.join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    results.failures = failures;
    fs.writeFileSync(path.join(outDir, 'results.json'), JSON.stringify(results, null, 2) + '\n');
  }
  if (failures.length) throw new Error(`${failures.length} check(s) failed`);
}

main().then(() => console.log('web test: passed'), e => {
  console.error('web test: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
