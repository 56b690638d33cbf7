// Import speed of the browser module under node beside native plotimport, on a generated HP-GL file of
// polylines (10 MB unless given): a random walk of pen-down polylines of 500 points each, every coordinate
// within 0..40000 plotter units, as a cutting job of many small shapes looks. Both make the SVG and the
// figures (plotimport --stats), which read the whole document back. Prints the best of three runs of each in
// MB/s and their ratio; the module should reach at least half of native.
//
//   node web/bench/import-speed.mjs [MEGABYTES]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';

import { api, loadModule, plotimport } from '../test/support.mjs';

const megabytes = Number(process.argv[2] || 10);
const target = megabytes * 1e6;

function polylineFile() {
  let seed = 20240601;
  const random = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  const parts = ['IN;SP1;'];
  let bytes = 7, x = 20000, y = 20000;
  while (bytes < target) {
    const points = [];
    const start = 'PU' + x + ',' + y + ';PD';
    for (let i = 0; i < 500; ++i) {
      x += Math.floor(random() * 401) - 200;
      y += Math.floor(random() * 401) - 200;
      if (x < 0) x = -x;
      if (x > 40000) x = 80000 - x;
      if (y < 0) y = -y;
      if (y > 40000) y = 80000 - y;
      points.push(x + ',' + y);
    }
    const line = start + points.join(',') + ';\n';
    parts.push(line);
    bytes += line.length;
  }
  parts.push('PU;\n');
  return Buffer.from(parts.join(''));
}

function best(runs, once) {
  let fastest = Infinity;
  for (let i = 0; i < runs; ++i) {
    const t0 = performance.now();
    once();
    fastest = Math.min(fastest, (performance.now() - t0) / 1000);
  }
  return fastest;
}

const work = mkdtempSync(join(tmpdir(), 'vk-bench-'));
try {
  const bytes = polylineFile();
  const input = join(work, 'polylines.plt');
  writeFileSync(input, bytes);
  console.log('input: ' + bytes.length + ' bytes of polylines');

  const nativeSeconds = best(3, () => {
    const r = spawnSync(plotimport, ['--stats', '-o', join(work, 'out.svg'), input], { stdio: 'ignore' });
    if (r.status !== 0) throw new Error('plotimport failed');
  });
  const nativeSvg = readFileSync(join(work, 'out.svg'));

  const module = await loadModule();
  let svg = null;
  const moduleSeconds = best(3, () => {
    const result = api.importPlotFile(module, new Uint8Array(bytes), {});
    if (!result.ok) throw new Error(result.message);
    svg = result.svg;
    api.release(module);
  });
  if (!nativeSvg.equals(Buffer.from(svg))) throw new Error('the module\'s SVG differs from plotimport\'s');

  const rate = (s) => (bytes.length / 1e6 / s).toFixed(1) + ' MB/s (' + s.toFixed(3) + ' s)';
  console.log('native plotimport: ' + rate(nativeSeconds));
  console.log('module under node: ' + rate(moduleSeconds));
  console.log('module / native:   ' + (nativeSeconds / moduleSeconds).toFixed(2));
} finally {
  rmSync(work, { recursive: true, force: true });
}
