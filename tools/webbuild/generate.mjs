// Writes the generated files of public/: the service worker, the Workbox
// runtime it loads, and the Georgian font. Run from this folder (the runtime's
// bundle is resolved against this folder's node_modules).
//
// Exits non-zero, leaving public/ untouched, when any output differs from what
// the shell is built to ship.

import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { runtimeCaching } from './runtime-caching.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const publicDir = join(here, '..', '..', 'public');
const outDir = join(here, 'out');
const stageDir = join(outDir, 'stage');

// The runtime is taken unchanged from the published library; its digest is also
// the script hash the asset store carries, so a different file is a build error,
// not a new version.
const WORKBOX_FILE = 'workbox-4754cb34.js';
const WORKBOX_SHA256 = 'Yxhi14yvDRYmJO44B4mA2Ont8qpb+OLLUfw7pMTaBSY=';

const ICON_MD5 = '9fccba278b0de94ed3dbd9cae7bb9d49';
// Precached after the build's own files, in this order.
const PUBLIC_PRECACHED = ['favicon.ico', 'favicon.svg', 'icon.svg', 'manifest.json'];

const FONT_SOURCE = '/usr/share/fonts/truetype/noto/NotoSansGeorgian-Regular.ttf';
const FONT_DEST = join(publicDir, 'fonts', 'NotoSansGeorgian-Regular.ttf');
const FONT_SIZE = 53072;
const FONT_VERSION = '2.001';

class BuildError extends Error {}

function fail(message) {
  throw new BuildError(message);
}

const digest = (algorithm, bytes, encoding) => createHash(algorithm).update(bytes).digest(encoding);

function publicRevisions() {
  const revisions = {};
  for (const name of PUBLIC_PRECACHED) {
    revisions[name] = digest('md5', readFileSync(join(publicDir, name)), 'hex');
  }
  if (revisions['icon.svg'] !== ICON_MD5) {
    fail(`public/icon.svg has MD5 ${revisions['icon.svg']}, expected ${ICON_MD5}`);
  }
  return revisions;
}

function precacheEntries(revisions) {
  const built = JSON.parse(readFileSync(join(here, 'precache-entries.json'), 'utf8'));
  const own = PUBLIC_PRECACHED.map((name) => ({ url: `/${name}`, revision: revisions[name] }));
  return [...built, ...own];
}

// TrueType 'head' table: fontRevision is a 16.16 fixed-point number at offset 4.
function fontRevision(bytes) {
  const tables = bytes.readUInt16BE(4);
  for (let i = 0; i < tables; i++) {
    const record = 12 + 16 * i;
    if (bytes.toString('latin1', record, record + 4) === 'head') {
      const offset = bytes.readUInt32BE(record + 8);
      return (bytes.readInt32BE(offset + 4) / 65536).toFixed(3);
    }
  }
  return null;
}

function checkedFont() {
  let bytes;
  try {
    bytes = readFileSync(FONT_SOURCE);
  } catch (error) {
    fail(`cannot read ${FONT_SOURCE} (Debian package fonts-noto-core): ${error.message}`);
  }
  if (bytes.length !== FONT_SIZE) {
    fail(`${FONT_SOURCE} is ${bytes.length} bytes, expected ${FONT_SIZE}`);
  }
  const version = fontRevision(bytes);
  if (version !== FONT_VERSION) {
    fail(`${FONT_SOURCE} is version ${version}, expected ${FONT_VERSION}`);
  }
  return bytes;
}

async function generate(entries) {
  // workbox-build resolves the runtime's modules from the working directory.
  process.chdir(here);
  const require = createRequire(join(here, 'package.json'));
  const { generateSW } = require('workbox-build');

  rmSync(stageDir, { recursive: true, force: true });
  mkdirSync(stageDir, { recursive: true });
  const { warnings } = await generateSW({
    swDest: join(stageDir, 'sw.js'),
    // Nothing is globbed: the precache list is the web build's, given whole.
    globDirectory: publicDir,
    globPatterns: [],
    additionalManifestEntries: entries,
    mode: 'production',
    inlineWorkboxRuntime: false,
    sourcemap: false,
    skipWaiting: true,
    clientsClaim: true,
    cleanupOutdatedCaches: true,
    ignoreURLParametersMatching: [],
    importScripts: [],
    runtimeCaching,
  });
  if (warnings.length > 0) {
    fail(`workbox-build warned:\n${warnings.join('\n')}`);
  }

  const written = readdirSync(stageDir).sort();
  const expected = ['sw.js', WORKBOX_FILE];
  if (written.join(',') !== expected.join(',')) {
    fail(`generateSW wrote ${written.join(', ')}; expected ${expected.join(', ')}`);
  }
  const runtime = readFileSync(join(stageDir, WORKBOX_FILE));
  const runtimeDigest = digest('sha256', runtime, 'base64');
  if (runtimeDigest !== WORKBOX_SHA256) {
    fail(`${WORKBOX_FILE} has SHA-256 ${runtimeDigest} (${runtime.length} bytes), expected ${WORKBOX_SHA256}`);
  }
  const worker = readFileSync(join(stageDir, 'sw.js'), 'utf8');
  if (!worker.includes(`define(["./${WORKBOX_FILE.replace(/\.js$/, '')}"]`)) {
    fail(`sw.js does not load ${WORKBOX_FILE}`);
  }
  return worker;
}

async function main() {
  const revisions = publicRevisions();
  const entries = precacheEntries(revisions);
  const font = checkedFont();
  const worker = await generate(entries);

  for (const name of readdirSync(publicDir)) {
    if (/^workbox-[0-9a-f]+\.js$/.test(name) && name !== WORKBOX_FILE) {
      rmSync(join(publicDir, name));
    }
  }
  copyFileSync(join(stageDir, WORKBOX_FILE), join(publicDir, WORKBOX_FILE));
  // Rename into place so a reader never sees half a worker.
  writeFileSync(join(outDir, 'sw.js.tmp'), worker);
  renameSync(join(outDir, 'sw.js.tmp'), join(publicDir, 'sw.js'));
  mkdirSync(dirname(FONT_DEST), { recursive: true });
  writeFileSync(FONT_DEST, font);

  writeFileSync(join(outDir, 'public-revisions.json'), JSON.stringify(revisions, null, 2) + '\n');
  const workerDigest = digest('sha256', Buffer.from(worker), 'base64');
  console.log(`webbuild: sw.js ${Buffer.byteLength(worker)} bytes, sha256-${workerDigest}, ${entries.length} precached`);
  console.log(`webbuild: ${WORKBOX_FILE} sha256-${WORKBOX_SHA256}`);
  for (const name of PUBLIC_PRECACHED) console.log(`webbuild: /${name} md5 ${revisions[name]}`);
}

main().catch((error) => {
  console.error(`webbuild: ${error instanceof BuildError ? error.message : error.stack}`);
  process.exit(1);
});
