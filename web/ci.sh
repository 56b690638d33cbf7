#!/usr/bin/env bash
# CI of the plot file viewer: builds the WebAssembly module and the page (build-wasm), then runs the module
# tests under node and the page tests in headless chromium, both against native plotimport (build).
# Everything it fetches or makes stays in the source tree: the npm packages in web/node_modules, npm's cache
# in build-wasm.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps build web
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ] || ! command -v npm >/dev/null; then
  echo "web/ci.sh: node 20 or later with npm is needed (found node $(node --version))" >&2
  exit 1
fi

jobs=$(nproc)
# emscripten's JavaScript optimiser needs the packages Debian keeps there.
export NODE_PATH=/usr/share/nodejs

# Native plotimport, which the tests compare with (already built when .ci/run calls this).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" --target plotimport vkplotimport
emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-wasm -j"$jobs"

(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm_config_cache="$PWD/../build-wasm/npm-cache" \
   npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
(cd web && node --test test/)
