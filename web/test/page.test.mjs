// The page in a real headless browser (Debian's chromium driven by playwright-core), served by a static
// server the test starts and once opened from disk: each bundled sample through the file input gives the
// figures and paths of native plotimport, its SVG and JSON for download, pixels where the sample draws and
// none elsewhere, a cut replay with the pen-up travel between the paths; a file that draws nothing shows the
// command's message in the browser's language; a long import can be cancelled; nothing is fetched.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { chromium } from 'playwright-core';

import { nativeMessage, nativeStats, pageFile, runNative, samples } from './support.mjs';

const MM_PER_POINT = 0.35277829;

let browser, server, baseUrl, scratch;
const served = [];

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'vk-page-'));
  const page = readFileSync(pageFile);
  server = createServer((request, response) => {
    served.push(request.url);
    if (request.url === '/' || request.url === '/index.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(page);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  baseUrl = 'http://127.0.0.1:' + server.address().port + '/';
  browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    // The sandbox needs an unprivileged user; as root chromium runs only without it.
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A page of its own context, with every request it makes recorded.
async function openPage(url, locale = 'en-US') {
  const context = await browser.newContext({ locale, acceptDownloads: true, viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await page.goto(url);
  return { page, context, requests, errors };
}

async function importThrough(page, file) {
  await page.setInputFiles('#file', file);
  await page.waitForFunction(
    () => document.getElementById('busy').hidden &&
          (!document.getElementById('error').hidden ||
           (!document.getElementById('result').hidden &&
            document.getElementById('replay').max === String(document.getElementById('art').childElementCount) &&
            document.getElementById('art').childElementCount > 0)),
    null, { timeout: 30000 });
}

// The anchors of each path of an SVG that plotimport wrote (absolute M, L, C and Z), and whether the path is
// closed and has curves.
function svgPaths(svgText) {
  return [...svgText.matchAll(/<path d="([^"]*)"/g)].map((m) => {
    const points = [];
    for (const [, command, args] of m[1].matchAll(/([MLCZ])([^MLCZ]*)/g)) {
      const n = args.trim() ? args.trim().split(/\s+/).map(Number) : [];
      if (command !== 'Z') points.push([n[n.length - 2], n[n.length - 1]]);
    }
    return { points, closed: /Z\s*$/.test(m[1]), curved: m[1].includes('C') };
  });
}

function figuresOf(statsText) {
  const m = /: (\d+) paths, (\d+) points, x (\S+) to (\S+) mm, y (\S+) to (\S+) mm, cut length (\S+) mm/
    .exec(statsText);
  return { paths: m[1], points: m[2], x: m[3] + ' mm to ' + m[4] + ' mm', y: m[5] + ' mm to ' + m[6] + ' mm',
           cut: m[7] + ' mm' };
}

// The screenshot's pixels, read in a blank page of its own: [width, height, rgba].
async function pixels(png) {
  const page = await browser.newPage();
  try {
    const data = await page.evaluate(async (b64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + b64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      return [image.width, image.height, Array.from(g.getImageData(0, 0, image.width, image.height).data)];
    }, png.toString('base64'));
    return data;
  } finally {
    await page.close();
  }
}

describe('served from a static folder', () => {
  for (const sample of samples) {
    test(basename(sample), async () => {
      const native = runNative(sample, [], ['svg', 'json']);
      assert.equal(native.status, 0, native.stderr);
      const nativeSvg = native.outputs.svg.toString();
      const expected = figuresOf(nativeStats(sample));
      const paths = svgPaths(nativeSvg);

      const { page, context, requests, errors } = await openPage(baseUrl);
      try {
        await importThrough(page, sample);
        assert.equal(await page.textContent('#error'), '');
        // The figures and one <path> per imported path.
        const shown = await page.evaluate(() => Object.fromEntries(
          [...document.querySelectorAll('#figures dd')].map((dd) => [dd.id.replace('figure-', ''), dd.textContent])));
        assert.equal(shown.paths, expected.paths);
        assert.equal(shown.points, expected.points);
        assert.equal(shown.x, expected.x);
        assert.equal(shown.y, expected.y);
        assert.equal(shown.cut, expected.cut);
        assert.equal(await page.locator('#art > path').count(), paths.length);

        // The downloads are plotimport's files.
        const [svgDownload] = await Promise.all([page.waitForEvent('download'), page.click('#download-svg')]);
        assert.equal(svgDownload.suggestedFilename(), basename(sample, '.plt') + '.svg');
        assert.equal(readFileSync(await svgDownload.path()).toString(), nativeSvg);
        const [jsonDownload] = await Promise.all([page.waitForEvent('download'), page.click('#download-json')]);
        assert.equal(readFileSync(await jsonDownload.path()).toString(), native.outputs.json.toString());

        // True proportions: one scale for both axes, y flipped.
        const ctm = await page.evaluate(() => {
          const m = document.getElementById('art').getScreenCTM();
          return { a: m.a, b: m.b, c: m.c, d: m.d, e: m.e, f: m.f };
        });
        assert.ok(Math.abs(ctm.a + ctm.d) < 1e-9 * ctm.a && ctm.b === 0 && ctm.c === 0, JSON.stringify(ctm));
        const toScreen = ([x, y]) => [ctm.a * x + ctm.e, ctm.d * y + ctm.f];

        // The drawing's pixels: dark at the sample's anchors, and no dark pixel outside the sample's extent.
        const shot = await page.screenshot({ fullPage: true });
        if (process.env.VK_SHOTS) writeFileSync(join(process.env.VK_SHOTS, basename(sample) + '.png'), shot);
        const [width, height, rgba] = await pixels(shot);
        const dark = (x, y) => {
          const i = 4 * (Math.round(y) * width + Math.round(x));
          return rgba[i] + rgba[i + 1] + rgba[i + 2] < 3 * 200;
        };
        const darkNear = ([x, y]) => {
          for (let dy = -2; dy <= 2; ++dy) for (let dx = -2; dx <= 2; ++dx) if (dark(x + dx, y + dy)) return true;
          return false;
        };
        for (const path of paths) for (const p of path.points) assert.ok(darkNear(toScreen(p)), 'no ink at ' + p);
        const all = paths.flatMap((p) => p.points).map(toScreen);
        const view = await page.evaluate(() => {
          const r = document.getElementById('drawing').getBoundingClientRect();
          return [r.left, r.top, r.right, r.bottom];
        });
        const margin = 3;
        const [left, top] = [Math.min(...all.map((p) => p[0])) - margin, Math.min(...all.map((p) => p[1])) - margin];
        const [right, bottom] = [Math.max(...all.map((p) => p[0])) + margin,
                                 Math.max(...all.map((p) => p[1])) + margin];
        const curved = paths.some((p) => p.curved);
        let stray = 0;
        for (let y = Math.ceil(view[1]) + 1; y < Math.min(view[3], height) - 1; ++y) {
          for (let x = Math.ceil(view[0]) + 1; x < Math.min(view[2], width) - 1; ++x) {
            const inside = x >= left && x <= right && y >= top && y <= bottom;
            if (dark(x, y) && !inside) ++stray;
          }
        }
        // Curves may bulge beyond their anchors; straight drawings may not.
        if (!curved) assert.equal(stray, 0);

        // The cut replay: the first path alone has no travel; all of them the travel between their ends.
        const ends = paths.map((p) => [p.points[0], p.closed ? p.points[0] : p.points[p.points.length - 1]]);
        let travel = 0;
        for (let i = 1; i < ends.length; ++i) {
          travel += Math.hypot(ends[i][0][0] - ends[i - 1][1][0], ends[i][0][1] - ends[i - 1][1][1]);
        }
        assert.equal(await page.textContent('#replay-text'),
                     paths.length + ' of ' + paths.length + ' paths cut; pen-up travel ' +
                     (travel * MM_PER_POINT).toFixed(3) + ' mm');
        await page.locator('#replay').fill('1');
        assert.equal(await page.textContent('#replay-text'),
                     '1 of ' + paths.length + ' paths cut; pen-up travel 0.000 mm');
        assert.equal(await page.getAttribute('#travel', 'd'), '');
        const pending = await page.evaluate(() => [...document.querySelectorAll('#art > path')]
          .map((p) => getComputedStyle(p).stroke));
        assert.equal(pending[0], 'rgb(0, 0, 0)');
        for (const stroke of pending.slice(1)) assert.notEqual(stroke, 'rgb(0, 0, 0)');

        assert.deepEqual(errors, []);
        assert.ok(requests.every((url) => url === baseUrl || url.startsWith('blob:')), requests.join('\n'));
      } finally {
        await context.close();
      }
    });
  }

  test('zoom and pan change the view, Fit brings the whole drawing back', async () => {
    const { page, context } = await openPage(baseUrl);
    try {
      await importThrough(page, samples[0]);
      const box = () => page.getAttribute('#drawing', 'viewBox');
      const fitted = await box();
      const svg = await page.locator('#drawing').boundingBox();
      await page.mouse.move(svg.x + svg.width / 2, svg.y + svg.height / 2);
      await page.mouse.wheel(0, -300);
      const zoomed = (await box()).split(' ').map(Number);
      assert.ok(zoomed[2] < Number(fitted.split(' ')[2]));
      await page.mouse.down();
      await page.mouse.move(svg.x + svg.width / 2 + 50, svg.y + svg.height / 2 + 20);
      await page.mouse.up();
      const panned = (await box()).split(' ').map(Number);
      assert.ok(panned[0] < zoomed[0] && panned[1] < zoomed[1] && panned[2] === zoomed[2]);
      await page.click('#zoom-fit');
      assert.equal(await box(), fitted);
    } finally {
      await context.close();
    }
  });

  test('the report\'s warnings are shown as plotimport gives them', async () => {
    const input = join(scratch, 'warnings.plt');
    writeFileSync(input, 'IN;PD0,0,100,100;LBHello\x03;FT1;ZZ1;PU;');
    const native = runNative(input);
    const { page, context } = await openPage(baseUrl);
    try {
      await importThrough(page, input);
      const shown = await page.locator('#warning-list li').allTextContents();
      assert.equal(shown.length, 3);
      assert.equal(shown.map((w) => 'plotimport: warning: ' + w + '\n').join(''), native.stderr);
    } finally {
      await context.close();
    }
  });

  test('the settings chosen are the import\'s', async () => {
    const sample = join(scratch, 'two-pens.plt');
    writeFileSync(sample, 'IN;SP1;PU0,0;PD400,0,400,400;SP2;PU800,0;PD1200,0,1200,400;SP1;PU0,800;PD400,800;');
    const native = runNative(sample, ['--step', '0.1', '--dialect', 'hpgl', '--pen-layers', '--media', 'a4-portrait']);
    const { page, context } = await openPage(baseUrl);
    try {
      await page.selectOption('#step', '0.1');
      await page.selectOption('#dialect', 'hpgl');
      await page.check('#pen-layers');
      await page.selectOption('#media-sheet', { label: 'A4 portrait' });
      assert.deepEqual([await page.inputValue('#media-width'), await page.inputValue('#media-height')], ['210', '297']);
      await importThrough(page, sample);
      assert.equal(await page.locator('#art > path').count(), svgPaths(native.outputs.svg.toString()).length);
      assert.equal(await page.textContent('#figure-layers'), '2');
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-svg')]);
      assert.equal(readFileSync(await download.path()).toString(), native.outputs.svg.toString());
    } finally {
      await context.close();
    }
  });

  describe('a file that draws nothing shows the command\'s message in the browser\'s language', () => {
    const languages = [['en-US', 'en_US'], ['fr-FR', 'fr_FR'], ['de-DE', 'de_DE'], ['it-IT', 'it_IT'],
                       ['es-ES', 'es_ES'], ['ru-RU', 'ru_RU'], ['ja-JP', 'ja_JP'], ['pt-BR', 'en_US']];
    for (const [browserLocale, hostLocale] of languages) {
      test(browserLocale, async () => {
        const input = join(scratch, 'nothing.plt');
        writeFileSync(input, 'IN;SP1;PU100,100;');
        const native = runNative(input, ['--lang', hostLocale]);
        const { page, context } = await openPage(baseUrl, browserLocale);
        try {
          await importThrough(page, input);
          assert.equal(await page.textContent('#error'), nativeMessage(native, input));
          // plotimport's second line: why nothing was drawn.
          assert.equal('plotimport: ' + input + ': ' + (await page.textContent('#error-reason')),
                       native.stderr.trim().split('\n')[1]);
          assert.equal(await page.isHidden('#result'), true);
        } finally {
          await context.close();
        }
      });
    }
  });

  test('a long import can be cancelled; the drawing shown stays, with its JSON, and the page goes on', async () => {
    const big = join(scratch, 'big.plt');
    const line = 'PU0,0;PD' + Array.from({ length: 400 }, (_, i) => (i * 37) % 4000 + ',' + (i * 91) % 4000).join(',') +
                 ';\n';
    writeFileSync(big, 'IN;SP1;' + line.repeat(Math.ceil(40e6 / line.length)));
    const [first, second] = samples;
    const native = runNative(first, [], ['json']);
    const { page, context } = await openPage(baseUrl);
    try {
      await importThrough(page, first);
      const paths = await page.locator('#art > path').count();
      await page.setInputFiles('#file', big);
      await page.waitForSelector('#busy:not([hidden])');
      // The bar follows the bytes read, and the page answers while the worker imports.
      await page.waitForFunction(() => document.getElementById('progress').value > 0);
      assert.equal(await page.evaluate(() => 6 * 7), 42);
      await page.click('#cancel');
      await page.waitForSelector('#busy', { state: 'hidden' });
      assert.equal(await page.textContent('#notice'), 'Import cancelled.');
      assert.equal(await page.locator('#art > path').count(), paths);
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-json')]);
      assert.equal(readFileSync(await download.path()).toString(), native.outputs.json.toString());
      await importThrough(page, second);
      assert.equal(await page.textContent('#file-name'), basename(second));
    } finally {
      await context.close();
    }
  });

  test('a file dropped on the page is imported; one that fails takes the drawing away', async () => {
    const sample = samples.find((s) => s.endsWith('drawing.plt'));
    const { page, context } = await openPage(baseUrl);
    const drop = (name, text) => page.evaluate(([n, t]) => {
      const data = new DataTransfer();
      data.items.add(new File([t], n));
      document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
                                                                            cancelable: true }));
    }, [name, text]);
    try {
      await drop('dropped.plt', readFileSync(sample, 'latin1'));
      await page.waitForFunction(() => document.getElementById('art').childElementCount > 0);
      assert.equal(await page.textContent('#file-name'), 'dropped.plt');
      await drop('nothing.plt', 'IN;SP1;');
      await page.waitForSelector('#error:not([hidden])');
      assert.equal(await page.isHidden('#result'), true);
    } finally {
      await context.close();
    }
  });
});

test('opened from disk', async () => {
  const sample = samples.find((s) => s.endsWith('drawing.plt'));
  const native = runNative(sample);
  const { page, context, requests, errors } = await openPage(pathToFileURL(pageFile).href);
  try {
    await importThrough(page, sample);
    assert.equal(await page.locator('#art > path').count(), svgPaths(native.outputs.svg.toString()).length);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-svg')]);
    assert.equal(readFileSync(await download.path()).toString(), native.outputs.svg.toString());
    assert.deepEqual(errors, []);
    assert.ok(requests.every((url) => url.startsWith('file:') || url.startsWith('blob:')), requests.join('\n'));
  } finally {
    await context.close();
  }
});

test('the static server was asked for the page only', () => {
  assert.ok(served.length > 0);
  assert.deepEqual([...new Set(served)], ['/']);
});
