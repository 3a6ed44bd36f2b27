// The web build played in Debian's Chromium, headless with SwiftShader's WebGL2, as a phone: a
// touch screen at twice the CSS pixels. The page is served from build/web (FIZZRUN_WEB_DIR) on
// 127.0.0.1; the game is driven only by touches, and read through the page's window.fizzrun.
import { after, afterEach, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.FIZZRUN_WEB_DIR || path.join(here, '../../build/web'));
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 };

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const browserArgs = [
  '--no-sandbox',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--enable-unsafe-swiftshader',
];

// What the page does with Web Audio, watched from before it loads: the contexts it makes, the
// sounds it starts on them, and what reaches the speakers, through an analyser on the way.
function watchAudio() {
  const seen = { contexts: [], started: 0, analysers: new Map() };
  window.audioSeen = seen;
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      seen.contexts.push(this);
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    seen.started++;
    return start.apply(this, args);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target === this.context.destination) {
      if (!seen.analysers.has(this.context)) seen.analysers.set(this.context, this.context.createAnalyser());
      connect.call(this, seen.analysers.get(this.context));
    }
    return connect.call(this, target, ...rest);
  };
}

// A fresh profile each run; the same one again is the browser restarted.
async function launch(profile) {
  const launched = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: browserArgs,
    ...phone,
    hasTouch: true,
    isMobile: true,
  });
  await launched.addInitScript(watchAudio);
  return launched;
}

let server;
let url;
let profile;
let context;
let page;
let cdp;

// Every test ends with a quiet console: no exception, no console error, no warning (the game's
// own warnings and errors come as console warnings, WebGL's as the browser's). Only the browser's
// notes on reading frames back are let through: headless Chromium composes in software and reads
// back every WebGL page it draws, ours or not.
const browserNotes = [/GL Driver Message \(OpenGL, Performance, [^)]*\): GPU stall due to ReadPixels/];
const consoleProblems = [];

// Takes the problems a test means to cause out of the list; returns how many there were.
function expectConsole(pattern) {
  let count = 0;
  for (let i = consoleProblems.length - 1; i >= 0; i--)
    if (pattern.test(consoleProblems[i])) {
      consoleProblems.splice(i, 1);
      count++;
    }
  return count;
}

afterEach(() => {
  assert.deepEqual(consoleProblems.splice(0), [], 'the page console stays quiet');
});

function watchConsole(watched, where = '') {
  watched.on('pageerror', (error) => consoleProblems.push(`exception: ${error.message}${where}`));
  watched.on('console', (message) => {
    const type = message.type();
    if (type !== 'error' && type !== 'warning') return;
    if (!browserNotes.some((note) => note.test(message.text())))
      consoleProblems.push(`console.${type}: ${message.text()}${where}`);
  });
}

async function openPage() {
  page = context.pages()[0] || (await context.newPage());
  watchConsole(page);
  cdp = await context.newCDPSession(page);
}

// Until the first frame is on screen and the scene has set up: the menu waits for a tap.
async function untilFirstFrame() {
  await page.waitForFunction(() => window.fizzrun && fizzrun.firstFrameMs !== null, null, {
    timeout: 60_000,
  });
  await page.waitForFunction(() => fizzrun.dump().frame >= 5);
}

const dump = () => page.evaluate(() => fizzrun.dump());
const inspect = (name) => page.evaluate((n) => fizzrun.inspect(n), name);
const script = (lines) => page.evaluate((l) => fizzrun.script(l), lines);
const component = (report, type) => report.components.find((c) => c.type === type);

// CSS pixels on the page of a point in the game's screen pixels (origin at the lower left).
async function pagePoint([x, y]) {
  return page.evaluate(
    ([px, py]) => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return {
        x: box.left + (px * box.width) / canvas.width,
        y: box.top + ((canvas.height - py) * box.height) / canvas.height,
      };
    },
    [x, y],
  );
}

async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })),
  });
}

// What the screenshot shows, counted in the page: colours in steps of 16 per channel, the
// commonest one's share, and how much of a region is the Start button's orange.
async function pictureStats(png, region) {
  return page.evaluate(
    async ({ data, region }) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const pixels = g.getImageData(0, 0, image.width, image.height).data;
      const counts = new Map();
      let orange = 0;
      let inRegion = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        const [r, gr, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
        const key = ((r >> 4) << 8) | ((gr >> 4) << 4) | (b >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
        const x = (i / 4) % image.width;
        const y = Math.floor(i / 4 / image.width);
        if (x >= region.left && x < region.right && y >= region.top && y < region.bottom) {
          inRegion++;
          if (r > 200 && gr > 70 && gr < 180 && b < 90) orange++;
        }
      }
      return {
        width: image.width,
        height: image.height,
        colours: counts.size,
        commonest: Math.max(...counts.values()) / (pixels.length / 4),
        orange: orange / Math.max(inRegion, 1),
      };
    },
    { data: png.toString('base64'), region },
  );
}

before(async () => {
  for (const file of ['index.html', 'fizzrun.js', 'fizzrun.wasm', 'fizzrun.data'])
    assert.ok(fs.existsSync(path.join(webDir, file)), `${file} in ${webDir}: build the web preset`);
  server = await serve(webDir);
  url = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fizzrun-web-'));
  context = await launch(profile);
  await openPage();
});

after(async () => {
  await context?.close();
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test('the page loads and the game waits on its menu, drawn at the device pixel ratio', async (t) => {
  await page.goto(url);
  await untilFirstFrame();
  const firstFrameMs = await page.evaluate(() => fizzrun.firstFrameMs);
  const coverGone = await page.evaluate(() =>
    document.getElementById('cover').classList.contains('gone'),
  );
  assert.ok(coverGone, 'the loading cover is taken away at the first frame');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight] };
  });
  assert.deepEqual(canvas, { width: 720, height: 1280, css: [360, 640] });

  assert.equal((await dump()).state, 'None');
  // The browser starts no sound before the page is first touched, and the game asks for none.
  assert.deepEqual(await page.evaluate(() => fizzrun.sound()), { audible: false, playingVoices: 0 });
  assert.equal(await page.evaluate(() => audioSeen.contexts.length), 0);
  // The candy dispenser tips the player out onto the start line, which opens the menu.
  await page.waitForFunction(() => fizzrun.dump().state === 'MainMenu', null, { timeout: 30_000 });
  const start = await inspect('Start');
  assert.ok(start && start.activeInHierarchy, 'the Start button is shown');

  // Frames the game ran in three seconds of headless Chromium.
  const before = (await dump()).frame;
  const started = Date.now();
  await page.waitForTimeout(3000);
  const fps = (((await dump()).frame - before) * 1000) / (Date.now() - started);
  const size = (file) => fs.statSync(path.join(webDir, file)).size;
  t.diagnostic(
    `first frame ${Math.round(firstFrameMs)} ms after navigation; ${fps.toFixed(1)} frames a ` +
      `second; fizzrun.wasm ${size('fizzrun.wasm')} bytes, fizzrun.data ${size('fizzrun.data')} ` +
      `bytes, fizzrun.js ${size('fizzrun.js')} bytes`,
  );
  assert.ok(fps > 0, 'frames keep coming');
});

test('the screenshot shows the scene: the track, the ball and the Start button', async () => {
  const start = component(await inspect('Start'), 'RectNode').screenRect;
  const topLeft = await pagePoint([start[0], start[1] + start[3]]);
  const bottomRight = await pagePoint([start[0] + start[2], start[1]]);
  const png = await page.screenshot();
  const scale = phone.deviceScaleFactor;
  const stats = await pictureStats(png, {
    left: topLeft.x * scale,
    top: topLeft.y * scale,
    right: bottomRight.x * scale,
    bottom: bottomRight.y * scale,
  });
  assert.deepEqual([stats.width, stats.height], [720, 1280]);
  assert.ok(stats.colours > 200, `${stats.colours} colours: a drawn scene, not a cleared screen`);
  assert.ok(stats.commonest < 0.5, `one colour covers ${stats.commonest} of the picture`);
  assert.ok(stats.orange > 0.4, `${stats.orange} of the Start button's place is its orange`);
});

test('a tap on Start starts the run and the sound, and a drag steers the player', async (t) => {
  const start = component(await inspect('Start'), 'RectNode').screenRect;
  const centre = await pagePoint([start[0] + start[2] / 2, start[1] + start[3] / 2]);
  // Mouse events the browser would make of the touches, had the game not kept them.
  await page.evaluate(() => {
    window.mouseSeen = 0;
    for (const type of ['mousedown', 'mouseup'])
      window.addEventListener(type, () => window.mouseSeen++, true);
  });
  await page.touchscreen.tap(centre.x, centre.y);
  await page.waitForFunction(() => fizzrun.dump().state !== 'MainMenu', null, { timeout: 10_000 });
  assert.equal((await dump()).state, 'Gameplay');
  const button = component(await inspect('Start'), 'Button');
  assert.equal(button.clicks, 1);
  assert.equal(await page.evaluate(() => window.mouseSeen), 0, 'the tap is not a mouse click too');

  // The tap was the page's first gesture: the sound opened in it, and the music plays.
  await page.waitForFunction(() => fizzrun.sound().playingVoices > 0, null, { timeout: 10_000 });
  const heard = await page.evaluate(async () => {
    const context = audioSeen.contexts[0];
    const analyser = audioSeen.analysers.get(context);
    const from = context.currentTime;
    let loudest = 0;
    const samples = new Float32Array(analyser.fftSize);
    for (let i = 0; i < 20 && loudest === 0; i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) loudest = Math.max(loudest, Math.abs(sample));
    }
    return {
      contexts: audioSeen.contexts.length,
      state: context.state,
      played: context.currentTime - from,
      started: audioSeen.started,
      loudest,
    };
  });
  assert.equal(heard.contexts, 1, 'one audio context, made at the tap');
  assert.equal(heard.state, 'running');
  assert.ok(heard.played > 0, `the context plays on (${heard.played} s)`);
  assert.ok(heard.started > 0, 'sounds were started on it');
  assert.ok(heard.loudest > 0.01, `what reaches the speakers is sound (peak ${heard.loudest})`);
  t.diagnostic(
    `after the first tap: ${heard.contexts} audio context, ${heard.state}, ${heard.started} ` +
      `sounds started, ${heard.played.toFixed(2)} s played in the wait, peak ${heard.loudest.toFixed(3)}`,
  );

  const x0 = (await inspect('Player')).position[0];
  const from = { x: 180, y: 400 };
  await touch('touchStart', [from]);
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', [{ x: from.x + 9 * i, y: from.y }]);
    await page.waitForTimeout(16);
  }
  // Frames are slow in software: wait until the last move (the ninth gives 1.35) has been seen.
  await page.waitForFunction(
    (x) => fizzrun.inspect('Player').position[0] > x + 1.4,
    x0,
    { timeout: 10_000 },
  );
  assert.equal((await dump()).blocks.PlayerData.isMouseDown, true);
  await touch('touchEnd', []);
  assert.equal(await page.evaluate(() => window.mouseSeen), 0);
  // A quarter of the screen's width to the right: a quarter of the steering range (6 units).
  const x1 = (await inspect('Player')).position[0];
  assert.ok(Math.abs(x1 - x0 - 1.5) < 0.2, `the player moved from ${x0} to ${x1}`);
  await page.waitForFunction(() => fizzrun.dump().blocks.PlayerData.isMouseDown === false);
});

test('hiding the page or leaving its window pauses the game, and coming back resumes it', async () => {
  // As the browser says it: the page's visibility, the window's focus.
  const away = {
    hidden: (gone) => {
      for (const [name, value] of [['hidden', gone], ['visibilityState', gone ? 'hidden' : 'visible']])
        Object.defineProperty(document, name, { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange'));
    },
    blurred: (gone) => window.dispatchEvent(new FocusEvent(gone ? 'blur' : 'focus')),
  };
  // What the pause hooks record: the attribution client connects on pause and resume alike, the
  // social one wakes on resume (other clients' records may come in between).
  const hooks = (report) =>
    report.analytics
      .map((r) => `${r.client}.${r.call}`)
      .filter((call) => call === 'attribution.connect' || call === 'social.activateApp')
      .sort();
  for (const how of Object.keys(away)) {
    await dump();  // what was recorded so far
    await page.evaluate(`(${away[how]})(true)`);
    assert.deepEqual(hooks(await dump()), ['attribution.connect'], how);
    await page.evaluate(`(${away[how]})(false)`);
    assert.deepEqual(hooks(await dump()), ['attribution.connect', 'social.activateApp'], how);
  }
});

test('numbers in script lines read and print as on the desktop', async () => {
  // [word, exit status of `set`, the value dump then shows]
  const cases = [
    ['0.1', 0, 0.1],
    ['-2.75', 0, -2.75],
    ['1e-3', 0, 0.001],
    ['7', 0, 7],
    ['+3', 2],
    ['0x10', 2],
    ['1.5.2', 2],
    ['1e99', 2],
    ['', 2],
  ];
  for (const [word, status, shown] of cases) {
    assert.equal(await script(`set CoinData.current_diamonds "${word}"`), status, word);
    if (status === 0) assert.equal((await dump()).blocks.CoinData.current_diamonds, shown, word);
  }
  // Each refused word says why, as an error line on the console.
  const refused = cases.filter(([, status]) => status !== 0).length;
  assert.equal(expectConsole(/error: script line 1: ".*" does not fit CoinData\.current_diamonds/), refused);
});

test('other phones draw as cleanly, and so does a page resized while it plays', async () => {
  // [CSS width, height, device pixel ratio]: a small phone at one pixel, a tall one at three.
  const phones = [
    [360, 640, 1],
    [390, 844, 3],
  ];
  const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: browserArgs });
  try {
    for (const [width, height, ratio] of phones) {
      const other = await browser.newContext({
        viewport: { width, height },
        deviceScaleFactor: ratio,
        hasTouch: true,
        isMobile: true,
      });
      const saved = page;
      page = await other.newPage();
      watchConsole(page, ` (${width}x${height} x${ratio})`);
      try {
        await page.goto(url);
        await untilFirstFrame();
        const size = await page.evaluate(() => [canvas.width, canvas.height]);
        assert.deepEqual(size, [width * ratio, height * ratio]);
        // Held sideways: the canvas becomes an upright column and the frames go on.
        await page.setViewportSize({ width: height, height: width });
        const frame = (await dump()).frame;
        await page.waitForFunction((f) => fizzrun.dump().frame > f + 5, frame);
        const turned = await page.evaluate(() => [canvas.width, canvas.height]);
        assert.notDeepEqual(turned, size, 'the canvas follows the page');
      } finally {
        page = saved;
        await other.close();
      }
    }
  } finally {
    await browser.close();
  }
});

test('progress saved before a reload, and before the browser restarts, is there after', async () => {
  assert.equal(
    await script('set CoinData.current_diamonds 12.5\ncall DataManager DataManager.SaveAllData'),
    0,
  );
  const stored = await page.evaluate(() => Object.keys(localStorage));
  assert.ok(stored.includes('fizzrun/CoinData'), `kept in local storage: ${stored}`);

  await page.reload();
  await untilFirstFrame();
  assert.equal((await dump()).blocks.CoinData.current_diamonds, 12.5);

  await context.close();
  context = await launch(profile);
  await openPage();
  await page.goto(url);
  await untilFirstFrame();
  assert.equal(await script('expect CoinData.current_diamonds 12.5'), 0);
});

test('the page with ?test-mode shows the test panel, which stays hidden without it', async () => {
  await page.goto(url);
  await untilFirstFrame();
  await page.waitForFunction(() => fizzrun.dump().state === 'MainMenu', null, { timeout: 30_000 });
  assert.equal((await inspect('Test Panel')).activeInHierarchy, false);
  await page.goto(`${url}?test-mode`);
  await untilFirstFrame();
  await page.waitForFunction(() => fizzrun.dump().state === 'MainMenu', null, { timeout: 30_000 });
  assert.equal((await inspect('Test Panel')).activeInHierarchy, true);
});
