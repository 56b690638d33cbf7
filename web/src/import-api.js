// The JavaScript side of the browser module, shared by the page's worker, the module tests and the
// benchmark: the plot file's bytes become a file of the module's in-memory file system (the bytes are not
// copied: the file keeps the caller's array), the import runs, and its results are copied out of the
// module's memory. Reading the file reports its progress.
(function (root) {
  'use strict';

  const TEXT = { svg: 0, json: 1, figures: 2, message: 3, report: 4 };
  const INPUT = '/input.plt';
  const LOCALES = ['en_US', 'fr_FR', 'de_DE', 'it_IT', 'es_ES', 'ru_RU', 'ja_JP'];

  // The host locale for a browser language tag ("fr-CA" -> "fr_FR"); English for any other language.
  function localeFor(languageTag) {
    const language = String(languageTag || '').toLowerCase().split(/[-_]/)[0];
    return LOCALES.find((name) => name.startsWith(language + '_')) || 'en_US';
  }

  function withString(module, text, use) {
    const size = module.lengthBytesUTF8(text) + 1;
    const at = module._malloc(size);
    try {
      module.stringToUTF8(text, at, size);
      return use(at);
    } finally {
      module._free(at);
    }
  }

  function textBytes(module, which) {
    const at = module._vkimport_text(which) >>> 0;
    const size = module._vkimport_text_size(which) >>> 0;
    return module.HEAPU8.slice(at, at + size);
  }

  const decoder = new TextDecoder();
  function text(module, which) {
    return decoder.decode(textBytes(module, which));
  }

  // Puts `bytes` (a Uint8Array) in the file system as the input, reporting each read of it to
  // onRead(bytesRead, total).
  function provideInput(module, bytes, onRead) {
    const FS = module.FS;
    try {
      FS.unlink(INPUT);
    } catch (e) {
      // no earlier input
    }
    FS.writeFile(INPUT, bytes, { canOwn: true });
    if (!onRead) return;
    const node = FS.lookupPath(INPUT).node;
    const ops = node.stream_ops;
    node.stream_ops = Object.assign({}, ops, {
      read(stream, buffer, offset, length, position) {
        const n = ops.read(stream, buffer, offset, length, position);
        onRead(position + n, bytes.length);
        return n;
      },
    });
  }

  // Imports the plot file. options: stepSize (mm, default 0.025), locale (a host locale name), dialect
  // ('auto', 'hpgl', 'gpgl'), mediaWidth and mediaHeight (mm, both or neither), initialise, penLayers
  // (booleans); an option left out is not given to the import command. Returns
  // { ok: true, svg, figures, ends, report } or { ok: false, code, message, result, report }: code is the
  // number of the command's message (1 to 6; 7 and 8 for failures after or around the import), result the
  // importer's own result code.
  function importPlotFile(module, bytes, options, onRead) {
    const o = options || {};
    provideInput(module, bytes, onRead);
    const code = withString(module, INPUT, (input) =>
      withString(module, o.locale || 'en_US', (locale) =>
        withString(module, o.dialect || '', (dialect) =>
          module._vkimport_run(input, o.stepSize || 0.025, locale, dialect, o.mediaWidth || 0,
                               o.mediaHeight || 0, o.initialise ? 1 : 0, o.penLayers ? 1 : 0))));
    module.FS.unlink(INPUT);
    const report = JSON.parse(text(module, TEXT.report) || 'null');
    if (code !== 0) {
      return { ok: false, code, message: text(module, TEXT.message), result: report ? report.result : null, report };
    }
    const count = module._vkimport_path_count() >>> 0;
    const at = module._vkimport_path_ends() >>> 0;
    const ends = new Float64Array(module.HEAPF64.buffer, at, count * 4).slice();
    const svg = textBytes(module, TEXT.svg);
    module._vkimport_drop_text(TEXT.svg);
    return {
      ok: true,
      svg,
      figures: JSON.parse(text(module, TEXT.figures)),
      ends,
      report,
    };
  }

  // The JSON of the last successful import, as bytes; null when there is none.
  function documentJson(module) {
    if (module._vkimport_write_json() !== 0) return null;
    const bytes = textBytes(module, TEXT.json);
    module._vkimport_drop_text(TEXT.json);
    return bytes;
  }

  function release(module) {
    module._vkimport_release();
  }

  const api = { importPlotFile, documentJson, release, localeFor, LOCALES };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.VkImportApi = api;
})(typeof self !== 'undefined' ? self : this);
