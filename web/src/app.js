// The page: it takes a plot file, has the import worker import it, and shows the drawing (zoom, pan and the
// cut replay), its figures and warnings, and offers the SVG and the JSON for download.
(function () {
  'use strict';

  const MM_PER_POINT = 0.35277829;  // host coordinates are points of this many millimetres
  const SVG_NS = 'http://www.w3.org/2000/svg';
  const $ = (id) => document.getElementById(id);

  // ---- the worker: one at a time, started again after a cancel or a crash ----
  let wasmModule = null;
  let worker = null;
  let pending = null;  // { resolve, reject } of the running request

  function compiledModule() {
    if (!wasmModule) {
      const text = $('module-wasm').textContent.trim();
      const binary = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      wasmModule = WebAssembly.compile(binary);
    }
    return wasmModule;
  }

  async function theWorker() {
    if (worker) return worker;
    const source = new Blob([$('worker-source').textContent], { type: 'text/javascript' });
    const url = URL.createObjectURL(source);
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => onWorkerMessage(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finish({ type: 'failed', code: 0, message: event.message || 'the import worker stopped' });
      stopWorker();
    };
    worker.postMessage({ type: 'start', wasmModule: await compiledModule() });
    return worker;
  }

  function stopWorker() {
    if (worker) worker.terminate();
    worker = null;
  }

  function request(message) {
    return new Promise((resolve) => {
      pending = { resolve };
      theWorker().then((w) => w.postMessage(message));
    });
  }

  function finish(answer) {
    const p = pending;
    pending = null;
    if (p) p.resolve(answer);
  }

  function onWorkerMessage(message) {
    if (message.type === 'progress') showProgress(message.read, message.total);
    else finish(message);
  }

  // ---- state ----
  let currentFile = null;
  let current = null;  // { svg: Uint8Array, figures, ends, report, name, file, options, number }
  let importNumber = 0;

  function options() {
    const o = { stepSize: Number($('step').value), locale: self.VkImportApi.localeFor(navigator.language) };
    if ($('dialect').value) o.dialect = $('dialect').value;
    const w = Number($('media-width').value), h = Number($('media-height').value);
    if (w > 0) o.mediaWidth = w;
    if (h > 0) o.mediaHeight = h;
    if ($('initialise').checked) o.initialise = true;
    if ($('pen-layers').checked) o.penLayers = true;
    return o;
  }

  // ---- media: the sheet sizes plotimport --media knows, landscape and portrait, fill in width and height ----
  const SHEETS = [['A4', 297, 210], ['A3', 420, 297], ['A2', 594, 420], ['A1', 841, 594], ['A0', 1189, 841],
                  ['Letter', 279.4, 215.9]];

  function setUpMedia() {
    const select = $('media-sheet');
    for (const [name, long, short] of SHEETS) {
      for (const [orientation, w, h] of [['landscape', long, short], ['portrait', short, long]]) {
        const option = document.createElement('option');
        option.value = w + 'x' + h;
        option.textContent = name + ' ' + orientation;
        select.appendChild(option);
      }
    }
    const custom = document.createElement('option');
    custom.value = 'custom';
    custom.textContent = 'custom';
    select.appendChild(custom);
    select.addEventListener('change', () => {
      if (select.value === 'custom') return;
      const [w, h] = select.value ? select.value.split('x') : ['', ''];
      $('media-width').value = w;
      $('media-height').value = h;
    });
    const typed = () => {
      const w = $('media-width').value, h = $('media-height').value;
      select.value = !w && !h ? '' : [...select.options].some((o) => o.value === w + 'x' + h) ? w + 'x' + h : 'custom';
    };
    $('media-width').addEventListener('input', typed);
    $('media-height').addEventListener('input', typed);
  }

  // ---- status ----
  function megabytes(n) {
    return (n / 1e6).toFixed(n < 1e7 ? 2 : 0) + ' MB';
  }

  function showProgress(read, total) {
    $('progress').max = Math.max(total, 1);
    $('progress').value = read;
    $('progress-text').textContent =
      read >= total ? 'Drawing…' : 'Reading ' + megabytes(read) + ' of ' + megabytes(total);
  }

  function showBusy(on) {
    $('busy').hidden = !on;
    $('file').disabled = on;
    $('reimport').disabled = on || !currentFile;
    $('download-json').disabled = on;
  }

  // The command's message, and for a file that was read and drew nothing, why.
  function showError(text, reason) {
    $('error').textContent = text;
    $('error').hidden = !text;
    $('error-reason').textContent = reason || '';
    $('error-reason').hidden = !reason;
  }

  function showNotice(text) {
    $('notice').textContent = text;
    $('notice').hidden = !text;
  }

  // ---- importing ----
  async function importFile(file) {
    if (pending) return;  // one request at a time; Cancel ends the running one
    currentFile = file;
    const number = ++importNumber;
    showError('');
    showNotice('');
    showBusy(true);
    $('progress').removeAttribute('value');
    $('progress-text').textContent = 'Starting…';
    const settings = options();
    const answer = await request({ type: 'import', file, options: settings, number });
    if (number !== importNumber) return;  // cancelled meanwhile
    showBusy(false);
    if (answer.type === 'failed') {
      if (answer.code === 0) stopWorker();  // the module may be in any state
      current = null;
      $('result').hidden = true;
      showError(answer.message, answer.report && answer.report.reason);
      return;
    }
    current = { svg: answer.svg, figures: answer.figures, ends: answer.ends, report: answer.report, name: file.name,
                file, options: settings, number };
    await showResult();
  }

  function cancel() {
    if (!pending) return;
    ++importNumber;
    stopWorker();
    finish({ type: 'cancelled' });
    showBusy(false);
    showNotice('Import cancelled.');
  }

  // ---- the drawing ----
  let viewBox = null;  // [x, y, w, h] now shown
  let fitBox = null;

  function setViewBox(box) {
    viewBox = box;
    $('drawing').setAttribute('viewBox', box.join(' '));
    const svg = $('drawing');
    const scale = Math.min(svg.clientWidth / box[2], svg.clientHeight / box[3]);
    // CSS pixels per point at 100%: 96 / 72.
    $('zoom-text').textContent = Math.round((scale / (96 / 72)) * 100) + ' %';
  }

  // Adds the file's paths to the page in slices of about a megabyte of text, so that a drawing of many paths
  // does not stall the page. The writer puts each path on a line of its own; the paths of every layer are
  // taken in their order, without the layers' groups.
  async function insertPaths(svgText, art) {
    const parser = new DOMParser();
    const sliceChars = 1 << 20;
    let at = svgText.indexOf('<path');
    while (at >= 0) {
      let end = svgText.indexOf('\n', at + sliceChars);
      if (end < 0) end = svgText.length;
      const lines = svgText.slice(at, end).split('\n').filter((line) => line.startsWith('<path'));
      const doc = parser.parseFromString('<svg xmlns="' + SVG_NS + '">' + lines.join('\n') + '</svg>',
                                         'image/svg+xml');
      const fragment = document.createDocumentFragment();
      for (const path of Array.from(doc.documentElement.children)) {
        if (path.localName === 'path') fragment.appendChild(document.importNode(path, true));
      }
      art.appendChild(fragment);
      at = svgText.indexOf('<path', end);
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  }

  async function showResult() {
    const text = new TextDecoder().decode(current.svg);
    const box = /viewBox="([^"]*)"/.exec(text);
    fitBox = box ? box[1].split(' ').map(Number) : [0, 0, 100, 100];
    const art = $('art');
    art.replaceChildren();
    $('travel').setAttribute('d', '');
    $('result').hidden = false;
    $('file-name').textContent = current.name;
    showFigures();
    showWarnings();
    setViewBox(fitBox.slice());
    // Painted once when all paths are in, not again for every slice.
    art.style.display = 'none';
    await insertPaths(text, art);
    art.style.display = '';
    const count = art.childElementCount;
    $('replay').max = String(count);
    $('replay').value = String(count);
    showReplay(count);
  }

  function showFigures() {
    const dl = $('figures');
    dl.replaceChildren();
    const add = (term, value, id) => {
      const dt = document.createElement('dt');
      dt.textContent = term;
      const dd = document.createElement('dd');
      dd.textContent = value;
      if (id) dd.id = id;
      dl.append(dt, dd);
    };
    const layers = current.figures.layers;
    let paths = 0, points = 0, cut = 0, bounds = null;
    for (const l of layers) {
      paths += l.paths;
      points += l.points;
      cut += l.cutLength;
      if (l.bounds) {
        bounds = bounds
          ? { left: Math.min(bounds.left, l.bounds.left), bottom: Math.min(bounds.bottom, l.bounds.bottom),
              right: Math.max(bounds.right, l.bounds.right), top: Math.max(bounds.top, l.bounds.top) }
          : Object.assign({}, l.bounds);
      }
    }
    const mm = (v) => v.toFixed(3) + ' mm';
    if (layers.length > 1) add('Layers', String(layers.length), 'figure-layers');
    add('Paths', String(paths), 'figure-paths');
    add('Points', String(points), 'figure-points');
    if (bounds) {
      add('x', mm(bounds.left) + ' to ' + mm(bounds.right), 'figure-x');
      add('y', mm(bounds.bottom) + ' to ' + mm(bounds.top), 'figure-y');
      add('Size', (bounds.right - bounds.left).toFixed(3) + ' × ' + (bounds.top - bounds.bottom).toFixed(3) + ' mm',
          'figure-size');
    }
    add('Cut length', mm(cut), 'figure-cut');
  }

  function showWarnings() {
    const list = $('warning-list');
    list.replaceChildren();
    const warnings = (current.report && current.report.warnings) || [];
    for (const w of warnings) {
      const li = document.createElement('li');
      li.textContent = w;
      list.appendChild(li);
    }
    $('warnings').hidden = warnings.length === 0;
  }

  // ---- the cut replay ----
  const replayRule = (() => {
    const sheet = document.styleSheets[0];
    const index = sheet.insertRule('#art > path.none { }', sheet.cssRules.length);
    return sheet.cssRules[index];
  })();

  function showReplay(k) {
    const ends = current.ends;
    const count = $('art').childElementCount;
    replayRule.selectorText = '#art > path:nth-child(n+' + (k + 1) + ')';
    replayRule.style.stroke = k < count ? '#d5d9dc' : '';
    // The pen-up moves between consecutive paths, up to the k-th path.
    let d = '';
    let travel = 0;
    for (let i = 1; i < k; ++i) {
      const x0 = ends[4 * (i - 1) + 2], y0 = ends[4 * (i - 1) + 3];
      const x1 = ends[4 * i], y1 = ends[4 * i + 1];
      const length = Math.hypot(x1 - x0, y1 - y0);
      if (length === 0) continue;
      travel += length;
      d += 'M' + x0 + ' ' + y0 + 'L' + x1 + ' ' + y1;
    }
    $('travel').setAttribute('d', d);
    $('replay-text').textContent =
      k + ' of ' + count + ' paths cut; pen-up travel ' + (travel * MM_PER_POINT).toFixed(3) + ' mm';
  }

  // ---- zoom and pan ----
  function zoomAt(factor, cx, cy) {
    const [x, y, w, h] = viewBox;
    // From a ten-thousandth of the whole drawing to a hundred times it.
    factor = Math.min(Math.max(factor, w / (fitBox[2] * 100)), w / (fitBox[2] / 1e4));
    const nw = w / factor, nh = h / factor;
    setViewBox([cx - (cx - x) / factor, cy - (cy - y) / factor, nw, nh]);
  }

  function pointerToDrawing(event) {
    const svg = $('drawing');
    const p = new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
    return p;
  }

  function centre() {
    return [viewBox[0] + viewBox[2] / 2, viewBox[1] + viewBox[3] / 2];
  }

  function setUpView() {
    const svg = $('drawing');
    svg.addEventListener('wheel', (event) => {
      if (!viewBox) return;
      event.preventDefault();
      const p = pointerToDrawing(event);
      zoomAt(Math.exp(-event.deltaY / 300), p.x, p.y);
    }, { passive: false });
    let drag = null;
    svg.addEventListener('pointerdown', (event) => {
      if (!viewBox) return;
      drag = { x: event.clientX, y: event.clientY, box: viewBox.slice(), ctm: svg.getScreenCTM() };
      svg.setPointerCapture(event.pointerId);
      svg.classList.add('dragging');
    });
    svg.addEventListener('pointermove', (event) => {
      if (!drag) return;
      const dx = (event.clientX - drag.x) / drag.ctm.a, dy = (event.clientY - drag.y) / drag.ctm.d;
      setViewBox([drag.box[0] - dx, drag.box[1] - dy, drag.box[2], drag.box[3]]);
    });
    const end = () => {
      drag = null;
      svg.classList.remove('dragging');
    };
    svg.addEventListener('pointerup', end);
    svg.addEventListener('pointercancel', end);
    $('zoom-in').onclick = () => zoomAt(1.5, ...centre());
    $('zoom-out').onclick = () => zoomAt(1 / 1.5, ...centre());
    $('zoom-fit').onclick = () => fitBox && setViewBox(fitBox.slice());
    $('zoom-actual').onclick = () => {
      if (!viewBox) return;
      const [cx, cy] = centre();
      const w = (svg.clientWidth * 72) / 96, h = (svg.clientHeight * 72) / 96;
      setViewBox([cx - w / 2, cy - h / 2, w, h]);
    };
    window.addEventListener('resize', () => viewBox && setViewBox(viewBox));
  }

  // ---- downloads ----
  function download(bytes, type, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function baseName() {
    return current.name.replace(/\.[^.]*$/, '') || 'drawing';
  }

  // The worker keeps the document of its last import. When that is not the one shown (a later import was
  // cancelled, which ends the worker), the shown file is imported again, out of sight, first.
  async function downloadJson() {
    const shown = current;
    $('download-json').disabled = true;
    let answer = await request({ type: 'json', number: shown.number });
    if (answer.type === 'json' && !answer.bytes && answer.missing) {
      const number = ++importNumber;
      const again = await request({ type: 'import', file: shown.file, options: shown.options, number });
      if (again.type === 'imported') {
        shown.number = number;
        answer = await request({ type: 'json', number });
      } else {
        answer = again;
      }
    }
    $('download-json').disabled = false;
    if (answer.type === 'json' && answer.bytes) download(answer.bytes, 'application/json', baseName() + '.json');
    else if (answer.type !== 'cancelled') showError(answer.message || 'The JSON could not be made.');
  }

  // ---- wiring ----
  function start() {
    const drop = $('drop');
    $('file').addEventListener('change', () => {
      const f = $('file').files[0];
      $('file').value = '';
      if (f) importFile(f);
    });
    drop.addEventListener('dragover', (event) => {
      event.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        $('file').click();
      }
    });
    drop.addEventListener('drop', (event) => {
      event.preventDefault();
      drop.classList.remove('over');
      const f = event.dataTransfer.files[0];
      if (f) importFile(f);
    });
    // A file dropped elsewhere must not make the browser open it in place of the page.
    window.addEventListener('dragover', (event) => event.preventDefault());
    window.addEventListener('drop', (event) => event.preventDefault());
    $('cancel').onclick = cancel;
    $('reimport').onclick = () => currentFile && !pending && importFile(currentFile);
    $('replay').addEventListener('input', () => showReplay(Number($('replay').value)));
    $('download-svg').onclick = () => current && download(current.svg, 'image/svg+xml', baseName() + '.svg');
    $('download-json').onclick = () => current && downloadJson();
    setUpView();
    setUpMedia();
    // Start the worker early so that the first file is imported at once.
    theWorker();
  }

  start();
})();
