// The page in a real browser: headless Chromium opens it from the local
// server on a phone-sized touch screen, waits for the first frame, plays one
// game against the computer by taps where a player would tap, up to the
// score card, then reloads and checks that the coins the game left were kept
// (the data folder lives in IndexedDB).
//
//   node tests/web/browser_test.js build/web
//
// Needs puppeteer-core (NODE_PATH, or VANTOR_WEB_NODE_MODULES) and Chromium
// (VANTOR_CHROMIUM, default /usr/bin/chromium). Every wait is bounded.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const modules = process.env.VANTOR_WEB_NODE_MODULES;
const puppeteer = require(modules ? path.resolve(modules, 'puppeteer-core') : 'puppeteer-core');

const root = path.resolve(process.argv[2] || 'build/web');
const serveScript = path.join(__dirname, '..', '..', 'web', 'serve.py');
const chromium = process.env.VANTOR_CHROMIUM || '/usr/bin/chromium';
const kMaxTaps = 400;           // a game takes about 40
const kWholeRunMs = 240000;     // the bound of the whole run, not a goal

function fail(message) {
  console.error('browser test: FAILED: ' + message);
  process.exitCode = 1;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, '--root', root, '--port', '0', '--quiet'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    server.stdout.on('data', chunk => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({server, url: m[0]});
    });
    server.on('exit', code => reject(new Error('the server ended with ' + code)));
  });
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
// A bet as shown ("1,500") as a number.
const amount = text => Number(String(text).replace(/,/g, ''));

async function firstFrame(page) {
  await page.waitForFunction('window.vantorFirstFrameAt !== undefined', {timeout: 30000});
  return page.evaluate(() => window.vantorFirstFrameAt);
}

const scene = page => page.evaluate(() => UTF8ToString(Module._vantor_web_scene()));
const coins = page => page.evaluate(() => Module._vantor_web_coins());
const firstStart = page => page.evaluate(() => Module._vantor_web_first_start() === 1);

function withString(page, f, text) {
  return page.evaluate((f, text) => {
    const n = Module._malloc(64);
    stringToUTF8(text, n, 64);
    const r = Module[f](n);
    Module._free(n);
    return typeof r === 'number' && f === '_vantor_web_text' ? UTF8ToString(r) : r;
  }, f, text);
}
const textOf = (page, name) => withString(page, '_vantor_web_text', name);

// A point of the 1280 x 720 table in the page's pixels.
function onPage(page, x, y) {
  return page.evaluate((x, y) => {
    const p = Module._malloc(8);
    HEAPF32[p >> 2] = x;
    HEAPF32[(p >> 2) + 1] = y;
    Module._vantor_web_canvas_to_page(p);
    const r = {x: HEAPF32[p >> 2], y: HEAPF32[(p >> 2) + 1]};
    Module._free(p);
    return r;
  }, x, y);
}

// Where a player would tap now, in the page's pixels; null when nothing is to be tapped.
function nextTap(page) {
  return page.evaluate(() => {
    const out = Module._malloc(8);
    const has = Module._vantor_web_next_click(out);
    const x = HEAPF32[out >> 2];
    const y = HEAPF32[(out >> 2) + 1];
    Module._free(out);
    return has ? {x, y} : null;
  });
}

// No copy of the data folder into IndexedDB still under way.
async function saved(page) {
  await page.waitForFunction('!Module.vantorFlush || !Module.vantorFlush.running', {timeout: 10000});
}

async function main() {
  const bound = setTimeout(() => { fail('the run took longer than ' + kWholeRunMs / 1000 + ' s'); process.exit(1); },
                           kWholeRunMs);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-browser-'));
  const {server, url} = await startServer();
  const args = ['--user-data-dir=' + profile, '--no-first-run', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args});
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', e => errors.push(String(e)));
    page.on('console', m => { if (/failed|error/i.test(m.text())) console.log('page: ' + m.text()); });
    await page.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
    await page.goto(url + '?probe', {waitUntil: 'load'});
    console.log('browser test: first frame ' + Math.round(await firstFrame(page)) + ' ms after navigation');
    const before = await coins(page);
    if (!await firstStart(page)) return fail('a fresh browser profile did not start as a new player');

    // Taps where a player would: the day's reward, "Play vs Computer", the
    // trump, a playable card each turn, until the score card is up.
    let taps = 0;
    let where = await scene(page);
    while (where !== 'Scorecard' && taps < kMaxTaps) {
      const tap = await nextTap(page);
      if (tap) {
        await page.touchscreen.tap(tap.x, tap.y);
        ++taps;
      }
      await sleep(tap ? 150 : 100);
      where = await scene(page);
    }
    if (where !== 'Scorecard') return fail('no score card after ' + taps + ' taps (at "' + where + '")');
    const after = await coins(page);
    console.log('browser test: score card after ' + taps + ' taps; coins ' + before + ' -> ' + after);

    // Each commit is copied into IndexedDB by itself; the reload only waits
    // for the copy under way to end.
    await saved(page);
    await page.reload({waitUntil: 'load'});
    await firstFrame(page);
    const kept = await coins(page);
    if (kept !== after) return fail('coins after the reload ' + kept + ', before it ' + after);
    // Even where the game was drawn and the coins did not move: the player was kept.
    if (await firstStart(page)) return fail('the reload started a new player: nothing was kept');
    if (await scene(page) !== 'Menu') return fail('the reload did not open the menu');
    console.log('browser test: the player and the coins kept over the reload (' + kept + ')');

    // A finger drags the bet slider on the table choice: from its left end a
    // tenth of the way along (a bet the balance covers), the bet follows.
    const tableButton = await onPage(page, 640, 460);
    await page.touchscreen.tap(tableButton.x, tableButton.y);
    await page.waitForFunction(() => UTF8ToString(Module._vantor_web_scene()) === 'CustomeTable', {timeout: 10000});
    await sleep(500);
    const betBefore = amount(await textOf(page, 'CoinText'));
    // The slider's track: the bet panel's centre (y 310) plus 55.
    const from = await onPage(page, 300, 365);
    const to = await onPage(page, 370, 365);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 10, from.y);
      await sleep(30);
    }
    await page.touchscreen.touchEnd();
    await sleep(300);
    const betAfter = amount(await textOf(page, 'CoinText'));
    console.log('browser test: the bet slider dragged by a finger: ' + betBefore + ' -> ' + betAfter);
    if (!(betAfter > betBefore)) return fail('dragging the bet slider left the bet at ' + betAfter);
    if (errors.length) return fail('errors in the page: ' + errors.join('; '));
  } finally {
    clearTimeout(bound);
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch(e => fail(e.stack || String(e)));
