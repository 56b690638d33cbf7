// Writes the page as one HTML file: the style, the page's script (with the module interface's helpers), the
// import worker's source (the module's
// JavaScript, its interface and the worker) and the module's wasm bytes inside it, and a Content-Security-
// Policy that lets the page run its own two inline blocks, compile WebAssembly and start a worker from its
// own text, and nothing else: no requests, no other scripts.
//
//   node assemble.mjs SOURCE_DIR MODULE_JS MODULE_WASM OUTPUT_HTML
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [sourceDir, moduleJs, moduleWasm, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node assemble.mjs SOURCE_DIR MODULE_JS MODULE_WASM OUTPUT_HTML');
  process.exit(2);
}

const read = (path) => readFileSync(path, 'utf8');
const hash = (text) => "'sha256-" + createHash('sha256').update(text, 'utf8').digest('base64') + "'";

// Text inside a <script> or <style> element ends at the first "</script" or "</style"; "<!--" changes how
// the parser reads what follows. Neither may occur in what is inlined.
function inlinable(name, text) {
  if (/<\/(script|style)|<!--/i.test(text)) {
    throw new Error(name + ' cannot be inlined: it holds </script, </style or <!--');
  }
  return text;
}

const style = inlinable('style.css', read(join(sourceDir, 'style.css')));
const app = inlinable('the page script',
                      [read(join(sourceDir, 'import-api.js')), read(join(sourceDir, 'app.js'))].join('\n;\n'));
const worker = inlinable('the worker', [read(moduleJs), read(join(sourceDir, 'import-api.js')),
                                        read(join(sourceDir, 'worker.js'))].join('\n;\n'));
const wasm = readFileSync(moduleWasm).toString('base64');

const csp = [
  "default-src 'none'",
  "script-src " + hash(app) + " 'wasm-unsafe-eval'",
  "worker-src blob:",
  "style-src " + hash(style),
  "img-src data: blob:",
  "connect-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const parts = { CSP: csp, STYLE: style, APP: app, WORKER: worker, WASM: wasm };
const page = read(join(sourceDir, 'index.html')).replace(/@(CSP|STYLE|APP|WORKER|WASM)@/g, (_, key) => parts[key]);
mkdirSync(dirname(output), { recursive: true });
writeFileSync(output, page);
