// The page's figures in headless Chromium, on a phone-sized touch screen
// (390 x 844, pixel ratio 3) and at 1280 x 720: the first frame after the
// navigation, the main thread's CPU at a still menu and during a game against
// the Hard computer (played by taps where a player would tap), the frames
// run while the page is still, the tasks that held the page longer than
// 50 ms and the gaps between the game's animation frames. Screenshots of the menu, the table in mid-game and the score card
// go to the folder given. Prints figures; asserts nothing.
//
//   node bench/web_bench.js build/web /tmp/shots
//
// Needs puppeteer-core (VANTOR_WEB_NODE_MODULES or NODE_PATH) and Chromium.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const modules = process.env.VANTOR_WEB_NODE_MODULES;
const puppeteer = require(modules ? path.resolve(modules, 'puppeteer-core') : 'puppeteer-core');
const root = path.resolve(process.argv[2] || 'build/web');
const shots = path.resolve(process.argv[3] || path.join(os.tmpdir(), 'vantor-web-shots'));
const chromium = process.env.VANTOR_CHROMIUM || '/usr/bin/chromium';
const sleep = ms => new Promise(r => setTimeout(r, ms));

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '..', 'web', 'serve.py'), '--root', root, '--port', '0',
                                     '--quiet'], {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    server.stdout.on('data', chunk => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({server, url: m[0]});
    });
    server.on('exit', code => reject(new Error('the server ended with ' + code)));
  });
}

function downloadSizes() {
  let raw = 0;
  let packed = 0;
  const parts = [];
  for (const name of ['vantor.wasm', 'vantor.js', 'vantor.data', 'index.html']) {
    const bytes = fs.readFileSync(path.join(root, name));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    packed += gz;
    parts.push(name + ' ' + (bytes.length / 1e6).toFixed(2) + ' MB -> ' + (gz / 1e6).toFixed(2) + ' MB');
  }
  console.log('download: ' + parts.join(', '));
  console.log('download: ' + (raw / 1e6).toFixed(2) + ' MB, ' + (packed / 1e6).toFixed(2) + ' MB with gzip -9');
}

async function taskSeconds(page) {
  const m = await page.metrics();
  return m.TaskDuration;
}

const evaluate = (page, f, ...args) => page.evaluate(f, ...args);
const scene = page => evaluate(page, () => UTF8ToString(Module._vantor_web_scene()));
const frames = page => evaluate(page, () => Module._vantor_web_frames());

function nextTap(page) {
  return evaluate(page, () => {
    const out = Module._malloc(8);
    const has = Module._vantor_web_next_click(out);
    const x = HEAPF32[out >> 2];
    const y = HEAPF32[(out >> 2) + 1];
    Module._free(out);
    return has ? {x, y} : null;
  });
}

async function run(browser, url, name, viewport, touch) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.vantorLongTasks = [];
    new PerformanceObserver(list => {
      for (const e of list.getEntries()) window.vantorLongTasks.push(e.duration);
    }).observe({type: 'longtask', buffered: true});
    // The gaps between animation frames: a task under the long-task API's
    // 50 ms still shows here as a frame the page missed.
    window.vantorFrameGaps = [];
    let last = 0;
    const tick = t => {
      if (last) window.vantorFrameGaps.push(t - last);
      last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction('window.vantorFirstFrameAt !== undefined', {timeout: 30000});
  const first = await evaluate(page, () => window.vantorFirstFrameAt);
  console.log(name + ': first frame ' + first.toFixed(0) + ' ms after navigation');
  await sleep(1500);
  await page.screenshot({path: path.join(shots, name + '-menu.png')});

  // A still menu (a new player's first start has two timed waits, within 2 s).
  await sleep(1500);
  const stillFrames = await frames(page);
  const stillTask = await taskSeconds(page);
  const stillFrom = Date.now();
  await sleep(5000);
  const stillCpu = (await taskSeconds(page) - stillTask) / ((Date.now() - stillFrom) / 1000);
  console.log(name + ': still menu: ' + (await frames(page) - stillFrames) + ' frames in 5 s, main thread ' +
              (100 * stillCpu).toFixed(2) + '% of a core');

  // The game, with the page asked where a player would tap.
  await page.goto(url + '?probe', {waitUntil: 'load'});
  await page.waitForFunction('window.vantorFirstFrameAt !== undefined', {timeout: 30000});
  await evaluate(page, () => {
    const name = Module._malloc(8);
    stringToUTF8('Hard', name, 8);
    Module._vantor_web_set_level(name);
    Module._free(name);
  });
  const longBefore = await evaluate(page, () => window.vantorLongTasks.length);
  const gapsBefore = await evaluate(page, () => window.vantorFrameGaps.length);
  const gameTask = await taskSeconds(page);
  const gameFrom = Date.now();
  let taps = 0;
  let tableShot = false;
  let where = await scene(page);
  while (where !== 'Scorecard' && taps < 400 && Date.now() - gameFrom < 180000) {
    const tap = await nextTap(page);
    if (tap) {
      if (touch) await page.touchscreen.tap(tap.x, tap.y);
      else await page.mouse.click(tap.x, tap.y);
      ++taps;
      if (!tableShot && where === 'Game' && taps >= 9) {
        await sleep(400);
        await page.screenshot({path: path.join(shots, name + '-table.png')});
        tableShot = true;
      }
    }
    await sleep(tap ? 150 : 100);
    where = await scene(page);
  }
  // The advert that may follow a game is closed first, as a player would.
  await sleep(500);
  const advert = () => evaluate(page, () => {
    const n = Module._malloc(32);
    stringToUTF8('HouseInterstitial', n, 32);
    const shown = Module._vantor_web_shown(n);
    Module._free(n);
    return shown === 1;
  });
  if (await advert()) {
    const tap = await nextTap(page);
    if (tap) {
      if (touch) await page.touchscreen.tap(tap.x, tap.y);
      else await page.mouse.click(tap.x, tap.y);
    }
    for (let i = 0; i < 30 && await advert(); ++i) await sleep(100);
  }
  await sleep(500);
  await page.screenshot({path: path.join(shots, name + '-scorecard.png')});
  const gameSeconds = (Date.now() - gameFrom) / 1000;
  const gameCpu = (await taskSeconds(page) - gameTask) / gameSeconds;
  const longTasks = await evaluate(page, n => window.vantorLongTasks.slice(n), longBefore);
  console.log(name + ': a game against Hard by ' + taps + ' taps, ' + gameSeconds.toFixed(1) + ' s to the score card (' +
              where + '), main thread ' + (100 * gameCpu).toFixed(1) + '% of a core; tasks over 50 ms: ' +
              longTasks.length + (longTasks.length ? ' (longest ' + Math.max(...longTasks).toFixed(0) + ' ms)' : ''));
  const gaps = await evaluate(page, n => window.vantorFrameGaps.slice(n), gapsBefore);
  gaps.sort((a, b) => a - b);
  const at = q => gaps.length ? gaps[Math.min(gaps.length - 1, Math.ceil(q * gaps.length) - 1)] : 0;
  console.log(name + ': frame gaps in the game: ' + gaps.length + ' frames, median ' + at(0.5).toFixed(1) + ' ms, p99 ' +
              at(0.99).toFixed(1) + ' ms, longest ' + at(1).toFixed(1) + ' ms, over 33 ms: ' +
              gaps.filter(g => g > 33.4).length);
  const heap = await evaluate(page, () => HEAP8.length);
  console.log(name + ': wasm memory ' + (heap / 1048576).toFixed(0) + ' MB');
  await context.close();
}

async function main() {
  fs.mkdirSync(shots, {recursive: true});
  downloadSizes();
  const {server, url} = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-bench-'));
  const args = ['--user-data-dir=' + profile, '--no-first-run', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args});
  try {
    await run(browser, url, 'phone', {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3},
              true);
    await run(browser, url, 'desktop', {width: 1280, height: 720}, false);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log('screenshots in ' + shots);
}

main().catch(e => { console.error(e.stack || String(e)); process.exit(1); });
