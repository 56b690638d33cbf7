// The import worker: it runs the browser module off the page's thread, so that the page stays responsive
// however long an import takes. It is started with the compiled module, imports one file at a time, reports
// the bytes read, and keeps the last import's document for its JSON.
/* global createVkImport, VkImportApi */
'use strict';

let modulePromise = null;
let documentNumber = null;  // the page's number of the import whose document the module keeps

function startModule(wasmModule) {
  modulePromise = createVkImport({
    // The page compiled the module once; each worker only instantiates it.
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
      return {};
    },
    print() {},
    printErr() {},
  });
}

// At most about a hundred progress messages an import.
function progressReporter() {
  let next = 0;
  return (read, total) => {
    if (read < next && read < total) return;
    next = read + Math.max(1, Math.floor(total / 100));
    postMessage({ type: 'progress', read, total });
  };
}

async function runImport(request) {
  const module = await modulePromise;
  const bytes = new Uint8Array(await request.file.arrayBuffer());
  postMessage({ type: 'progress', read: 0, total: bytes.length });
  documentNumber = null;
  const result = VkImportApi.importPlotFile(module, bytes, request.options, progressReporter());
  if (!result.ok) {
    postMessage({ type: 'failed', code: result.code, message: result.message, report: result.report });
    return;
  }
  documentNumber = request.number;
  postMessage({ type: 'imported', svg: result.svg, figures: result.figures, ends: result.ends, report: result.report },
              [result.svg.buffer, result.ends.buffer]);
}

async function sendJson(request) {
  const module = await modulePromise;
  if (request.number !== documentNumber) {
    postMessage({ type: 'json', bytes: null, missing: true });
    return;
  }
  const bytes = VkImportApi.documentJson(module);
  if (bytes) postMessage({ type: 'json', bytes }, [bytes.buffer]);
  else postMessage({ type: 'json', bytes: null });
}

onmessage = (event) => {
  const request = event.data;
  const fail = (error) =>
    postMessage({ type: 'failed', code: 0, message: String((error && error.message) || error), report: null });
  if (request.type === 'start') startModule(request.wasmModule);
  else if (request.type === 'import') runImport(request).catch(fail);
  else if (request.type === 'json') sendJson(request).catch(fail);
};
