// What the module and page tests share: where the builds are, the bundled samples, native plotimport run
// on a file, and the browser module loaded under node.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '../..');
// The WebAssembly build (emcmake cmake -B build-wasm) and the native build of plotimport (cmake -B build).
export const wasmBuild = resolve(process.env.VK_WASM_BUILD || join(sourceDir, 'build-wasm'));
export const nativeBuild = resolve(process.env.VK_NATIVE_BUILD || join(sourceDir, 'build'));
export const plotimport = join(nativeBuild, 'tools/plotimport');
export const pageFile = join(wasmBuild, 'web/site/index.html');

export const samples = readdirSync(join(sourceDir, 'samples'))
  .filter((name) => name.endsWith('.plt'))
  .sort()
  .map((name) => join(sourceDir, 'samples', name));

// Runs native plotimport with the arguments; { status, stdout (Buffer), stderr (string), outputs } where
// outputs maps each extension asked for ('svg', 'json') to the bytes written.
export function runNative(input, args = [], formats = ['svg']) {
  const dir = mkdtempSync(join(tmpdir(), 'vk-native-'));
  try {
    const outputs = {};
    let last = null;
    for (const format of formats) {
      const out = join(dir, 'out.' + format);
      last = spawnSync(plotimport, [...args, '-o', out, input]);
      if (last.status === 0) outputs[format] = readFileSync(out);
    }
    return { status: last.status, stdout: last.stdout, stderr: last.stderr.toString(), outputs };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The message native plotimport gives for a failed import (its "plotimport: INPUT: " taken off).
export function nativeMessage(result, input) {
  const prefix = 'plotimport: ' + input + ': ';
  const line = result.stderr.split('\n').find((l) => l.startsWith(prefix));
  return line === undefined ? null : line.slice(prefix.length);
}

const require = createRequire(import.meta.url);
export const api = require(join(sourceDir, 'web/src/import-api.js'));

export async function loadModule() {
  const createVkImport = require(join(wasmBuild, 'web/vkimport.js'));
  return createVkImport({
    wasmBinary: readFileSync(join(wasmBuild, 'web/vkimport.wasm')),
    print() {},
    printErr() {},
  });
}

export function nativeStats(input, args = []) {
  return execFileSync(plotimport, [...args, '--stats', '-o', '/dev/null', input]).toString();
}
