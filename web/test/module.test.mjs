// The browser module under node: every bundled sample gives exactly the SVG, the JSON and the figures that
// native plotimport gives, with every step size, language and plotter setting handed through; a failed import
// comes back as the command's message number and text, in the language asked for.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { api, loadModule, nativeMessage, nativeStats, runNative, samples } from './support.mjs';

let module;
let scratch;
before(async () => {
  module = await loadModule();
  scratch = mkdtempSync(join(tmpdir(), 'vk-module-'));
});
after(() => rmSync(scratch, { recursive: true, force: true }));

function scratchFile(name, bytes) {
  const path = join(scratch, name);
  writeFileSync(path, bytes);
  return path;
}

function importFile(path, options) {
  return api.importPlotFile(module, new Uint8Array(readBytes(path)), options);
}

import { readFileSync } from 'node:fs';
const readBytes = (path) => readFileSync(path);

// The module and native plotimport on the same file with the same settings.
function assertSameAsNative(input, options, args) {
  const native = runNative(input, args, ['svg', 'json']);
  assert.equal(native.status, 0, native.stderr);
  const result = importFile(input, options);
  assert.ok(result.ok, result.message);
  assert.equal(Buffer.from(result.svg).toString(), native.outputs.svg.toString());
  assert.equal(Buffer.from(api.documentJson(module)).toString(), native.outputs.json.toString());
  assert.equal(result.figures.text, nativeStats(input, args));
  return result;
}

describe('every bundled sample', () => {
  for (const sample of samples) {
    test(basename(sample) + ' gives plotimport\'s SVG, JSON and figures', () => {
      const result = assertSameAsNative(sample, {}, []);
      // One pair of path ends a drawn path, as many as the SVG has paths.
      const paths = (Buffer.from(result.svg).toString().match(/<path /g) || []).length;
      assert.equal(result.ends.length, paths * 4);
      assert.equal(result.figures.layers.reduce((n, l) => n + l.paths, 0), paths);
    });
  }
});

describe('settings reach the import command', () => {
  const sample = samples.find((s) => s.endsWith('drawing.plt'));
  const cases = [
    ['step 0.1', { stepSize: 0.1 }, ['--step', '0.1']],
    ['step 0.05', { stepSize: 0.05 }, ['--step', '0.05']],
    ['step 0.01', { stepSize: 0.01 }, ['--step', '0.01']],
    ['dialect hpgl', { dialect: 'hpgl' }, ['--dialect', 'hpgl']],
    ['dialect gpgl on an HP-GL file', { dialect: 'gpgl' }, ['--dialect', 'gpgl']],
    ['media 60 x 40 mm', { mediaWidth: 60, mediaHeight: 40 }, ['--media', '60x40']],
    ['initialised plotter', { initialise: true }, ['--initialise']],
    ['a layer per pen', { penLayers: true }, ['--pen-layers']],
  ];
  for (const [name, options, args] of cases) {
    test(name, () => {
      const native = runNative(sample, args, ['svg']);
      const result = importFile(sample, options);
      if (native.status !== 0) {
        assert.equal(result.ok, false);
        assert.equal(result.message, nativeMessage(native, sample));
        return;
      }
      assertSameAsNative(sample, options, args);
    });
  }
});

describe('a failed import', () => {
  const languages = ['en_US', 'fr_FR', 'de_DE', 'it_IT', 'es_ES', 'ru_RU', 'ja_JP'];
  const files = [
    ['a file that draws nothing', 'IN;SP1;PU100,100;'],
    ['a file of no plot commands', Buffer.from([0x00, 0xff, 0x13, 0x88, 0x41, 0x0a, 0xfe, 0x10])],
    ['an empty file', ''],
  ];
  for (const [name, bytes] of files) {
    for (const locale of languages) {
      test(name + ' (' + locale + ')', () => {
        const input = scratchFile('failed.plt', bytes);
        const native = runNative(input, ['--lang', locale]);
        assert.equal(native.status, 1);
        const result = importFile(input, { locale });
        assert.equal(result.ok, false);
        // The command's message 3: the plot file could not be read.
        assert.equal(result.code, 3);
        assert.equal(result.message, nativeMessage(native, input));
        assert.notEqual(result.result, 0);
      });
    }
  }

  test('leaves the module ready for the next import', () => {
    importFile(scratchFile('failed.plt', ''), {});
    assertSameAsNative(samples[0], {}, []);
  });
});

test('a file that draws nothing: the importer\'s result and plotimport\'s reason', () => {
  const input = scratchFile('nothing.plt', 'IN;SP1;PU100,100;');
  const native = runNative(input);
  const result = importFile(input, {});
  assert.equal(result.result, 1);  // nothing drawn with the pen down
  const lines = native.stderr.trim().split('\n');
  assert.equal(lines.length, 2);
  assert.equal('plotimport: ' + input + ': ' + result.report.reason, lines[1]);
});

describe('the report\'s warnings are plotimport\'s', () => {
  const cases = [
    ['a label', 'IN;PD0,0,100,100;LBHello\x03;', 1],
    ['two fills', 'IN;PD0,0,100,100;FT1;RA200,200;PU;', 1],
    ['bytes of no command', 'IN;PD0,0,100,100;ZZ1;', 1],
    ['a label open at the end', 'IN;PD0,0,100,100;LBno end', 1],
    ['commands that only set state', 'IN;SP1;VS10;PD0,0,100,100;', 0],
  ];
  for (const [name, content, atLeast] of cases) {
    test(name, () => {
      const input = scratchFile('warnings.plt', content);
      const native = runNative(input);
      assert.equal(native.status, 0, native.stderr);
      const result = importFile(input, {});
      assert.ok(result.ok, result.message);
      assert.ok(result.report.warnings.length >= atLeast);
      assert.equal(result.report.warnings.map((w) => 'plotimport: warning: ' + w + '\n').join(''), native.stderr);
    });
  }
});

test('a browser language picks the host locale of its language, English otherwise', () => {
  const cases = [['fr-CA', 'fr_FR'], ['de', 'de_DE'], ['ja-JP', 'ja_JP'], ['ru', 'ru_RU'], ['pt-BR', 'en_US'],
                 ['', 'en_US'], ['es-419', 'es_ES'], ['it-CH', 'it_IT']];
  for (const [tag, locale] of cases) assert.equal(api.localeFor(tag), locale, tag);
});
