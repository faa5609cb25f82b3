// Checks the files that the set-up step writes into public/, and the fixed
// ones beside them, as the shell ships them. Run scripts/webbuild.sh first.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { ORIGIN, recordWorker, startWorker } from './worker-sandbox.mjs';

const publicDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'public');
const read = (name) => readFileSync(join(publicDir, name));
const digest = (algorithm, bytes, encoding) => createHash(algorithm).update(bytes).digest(encoding);
// Values made in the sandbox carry its own prototypes; compare their data.
const plain = (value) => JSON.parse(JSON.stringify(value));

const BUILD_ID = 'g9upcM9x1x8US38tdLbhO';
const ICON_MD5 = '9fccba278b0de94ed3dbd9cae7bb9d49';
const RUNTIME = 'workbox-4754cb34.js';

const DAY = 86400;
// strategy, cache name, max entries, max age (s), network time-out (s), byte ranges
const ROUTES = [
  ['NetworkFirst', 'start-url', null, null, null, false],
  ['CacheFirst', 'google-fonts-webfonts', 4, 365 * DAY, null, false],
  ['StaleWhileRevalidate', 'google-fonts-stylesheets', 4, 7 * DAY, null, false],
  ['StaleWhileRevalidate', 'static-font-assets', 4, 7 * DAY, null, false],
  ['StaleWhileRevalidate', 'static-image-assets', 64, DAY, null, false],
  ['StaleWhileRevalidate', 'next-image', 64, DAY, null, false],
  ['CacheFirst', 'static-audio-assets', 32, DAY, null, true],
  ['CacheFirst', 'static-video-assets', 32, DAY, null, true],
  ['StaleWhileRevalidate', 'static-js-assets', 32, DAY, null, false],
  ['StaleWhileRevalidate', 'static-style-assets', 32, DAY, null, false],
  ['StaleWhileRevalidate', 'next-data', 32, DAY, null, false],
  ['NetworkFirst', 'static-data-assets', 32, DAY, null, false],
  ['NetworkFirst', 'apis', 16, DAY, 10, false],
  ['NetworkFirst', 'others', 32, DAY, 10, false],
  ['NetworkFirst', 'cross-origin', 32, 3600, 10, false],
];

const PRECACHE = `workbox-precache-v2-${ORIGIN}/`;
// request URL, the cache that serves it (null: no route, straight to the network)
const REQUESTS = [
  ['/', 'start-url'],
  ['/?from=pwa', 'others'],
  ['https://example.com/', 'cross-origin'],
  ['https://fonts.gstatic.com/s/inter/v12/abc.woff2', 'google-fonts-webfonts'],
  ['HTTPS://FONTS.GSTATIC.COM/s/x', 'google-fonts-webfonts'],
  ['http://fonts.gstatic.com/s/x.woff2', 'cross-origin'],
  ['https://fonts.googleapis.com/css2?family=Inter', 'google-fonts-stylesheets'],
  ['/fonts/NotoSansGeorgian-Regular.ttf', 'static-font-assets'],
  ['/a.WOFF2', 'static-font-assets'],
  ['/theme.font.css', 'static-font-assets'],
  ['/logo.png', 'static-image-assets'],
  ['/photo.jpeg', 'static-image-assets'],
  ['/_next/image?url=%2Flogo.png&w=64&q=75', 'next-image'],
  ['/_next/image?url=', 'others'],
  ['/chime.mp3', 'static-audio-assets'],
  ['/intro.mp4', 'static-video-assets'],
  ['/app.js', 'static-js-assets'],
  ['/app.js?v=2', 'others'],
  ['/site.less', 'static-style-assets'],
  ['/_next/data/build/sales.json', 'next-data'],
  ['/report.csv', 'static-data-assets'],
  ['/data.json', 'static-data-assets'],
  ['/api/products', 'apis'],
  ['/api/auth/session', null],
  ['/api/auth/callback/google', null],
  ['/api', 'others'],
  ['/dashboard', 'others'],
  ['https://cdn.example.com/lib.js', 'cross-origin'],
  ['https://cdn.example.com/api/products', 'cross-origin'],
  ['/icon.svg', PRECACHE],
  ['/manifest.json', PRECACHE],
  [`/_next/static/${BUILD_ID}/_buildManifest.js`, PRECACHE],
  ['/sw.js', 'static-js-assets'],
];

// group, URL pattern, entries
const GROUPS = [
  ['fonts', /^\/_next\/static\/media\/[^/]+\.woff2$/, 70],
  ['shared chunks', /^\/_next\/static\/chunks\/[^/]+\.js$/, 45],
  ['route chunks', /^\/_next\/static\/chunks\/app\/.+\.js$/, 21],
  ['pages chunks', /^\/_next\/static\/chunks\/pages\/[^/]+\.js$/, 2],
  ['style sheets', /^\/_next\/static\/css\/[^/]+\.css$/, 2],
  ['build manifests', new RegExp(`^/_next/static/${BUILD_ID}/_(build|ssg)Manifest\\.js$`), 2],
  ['app build manifest', /^\/_next\/app-build-manifest\.json$/, 1],
  ['public files', /^\/(favicon\.ico|favicon\.svg|icon\.svg|manifest\.json)$/, 4],
];

const PAGES = [
  '(auth)/layout', '(auth)/login/page', '(auth)/register/page', '(auth)/set-password/page',
  '(auth)/setup-profile/page', 'analytics/page', 'auth/callback/page', 'customers/page',
  'dashboard/page', 'inventory/page', 'layout', 'not-found', 'page', 'purchases/%5Bid%5D/page',
  'purchases/new/page', 'purchases/page', 'sales/history/page', 'sales/page', 'settings/page',
  'suppliers/page', 'transactions/page',
];

function opaqueRedirect(headers) {
  const response = new Response(null, { status: 302, headers });
  Object.defineProperties(response, {
    type: { value: 'opaqueredirect' },
    clone: { value: () => opaqueRedirect(headers) },
  });
  return response;
}

test('the runtime is the published Workbox production build', () => {
  const bytes = read(RUNTIME);
  assert.equal(bytes.length, 23578);
  assert.equal(digest('sha256', bytes, 'base64'), 'Yxhi14yvDRYmJO44B4mA2Ont8qpb+OLLUfw7pMTaBSY=');
  let dependencies;
  const exports = {};
  const sandbox = {
    define(names, body) {
      dependencies = names;
      body(exports);
    },
  };
  sandbox.self = sandbox;
  vm.runInNewContext(bytes.toString('utf8'), sandbox);
  assert.deepEqual(plain(dependencies), ['exports']);
  for (const name of ['CacheFirst', 'NetworkFirst', 'StaleWhileRevalidate', 'ExpirationPlugin',
    'RangeRequestsPlugin', 'precacheAndRoute', 'cleanupOutdatedCaches', 'clientsClaim', 'registerRoute']) {
    assert.equal(typeof exports[name], 'function', name);
  }
});

test('the worker sets itself up in order before its routes', () => {
  const { calls, dependencies } = recordWorker(publicDir);
  assert.deepEqual(plain(dependencies), [`./${RUNTIME.replace(/\.js$/, '')}`]);
  const setup = calls.filter((call) => call.name !== 'registerRoute');
  assert.deepEqual(setup.map((call) => call.name),
    ['importScripts', 'skipWaiting', 'clientsClaim', 'precacheAndRoute', 'cleanupOutdatedCaches']);
  assert.deepEqual(setup[0].args, [], 'importScripts takes no scripts');
  assert.deepEqual(plain(setup[3].args[1]), { ignoreURLParametersMatching: [] });
  assert.equal(calls.findIndex((call) => call.name === 'registerRoute'), setup.length);
});

test('the worker registers the fifteen runtime routes in order', () => {
  const routes = recordWorker(publicDir).calls.filter((call) => call.name === 'registerRoute');
  const seen = routes.map(({ args: [, strategy, method] }) => {
    const plugins = strategy.options.plugins ?? [];
    const expiration = plugins.find((plugin) => plugin.kind === 'ExpirationPlugin')?.options;
    assert.equal(method, 'GET');
    return [
      strategy.kind,
      strategy.options.cacheName,
      expiration?.maxEntries ?? null,
      expiration?.maxAgeSeconds ?? null,
      strategy.options.networkTimeoutSeconds ?? null,
      plugins.some((plugin) => plugin.kind === 'RangeRequestsPlugin'),
    ];
  });
  assert.deepEqual(seen, ROUTES);
});

test('the shipped runtime answers each request from the cache of its route', async () => {
  const worker = await startWorker(publicDir);
  assert.deepEqual(worker.imported, [`${ORIGIN}/${RUNTIME}`]);
  for (const [url, cacheName] of REQUESTS) {
    const handled = await worker.dispatch(url);
    assert.deepEqual(handled && handled.caches, cacheName === null ? null : [cacheName], url);
  }
});

test('the start page keeps a redirect as a plain 200 response', async () => {
  const worker = await startWorker(publicDir);
  const cases = [
    // what the network answers, status and status text stored
    [() => opaqueRedirect({ location: '/login', 'x-trace': 'r1' }), 200, 'OK'],
    [() => new Response('home', { status: 200, statusText: 'Fine', headers: { 'x-trace': 'r1' } }), 200, 'Fine'],
  ];
  for (const [answer, status, statusText] of cases) {
    const handled = await worker.dispatch('/', { respond: async () => answer() });
    assert.equal(handled.answer.status, 'fulfilled');
    assert.equal(handled.puts.length, 1);
    const [{ cacheName, url, response }] = handled.puts;
    assert.deepEqual([cacheName, url], ['start-url', `${ORIGIN}/`]);
    assert.deepEqual([response.status, response.statusText], [status, statusText]);
    assert.equal(response.headers.get('x-trace'), 'r1');
  }
});

test('the precache list has the web build\'s shape', () => {
  const [list] = recordWorker(publicDir).calls.find((call) => call.name === 'precacheAndRoute').args;
  const entries = plain(list);
  for (const entry of entries) assert.deepEqual(Object.keys(entry), ['url', 'revision'], entry.url);
  assert.equal(new Set(entries.map((entry) => entry.url)).size, entries.length, 'URLs are unique');

  const sizes = Object.fromEntries(GROUPS.map(([group]) => [group, 0]));
  for (const { url } of entries) {
    const groups = GROUPS.filter(([, pattern]) => pattern.test(url));
    assert.equal(groups.length, 1, `${url} belongs to one group`);
    sizes[groups[0][0]]++;
  }
  assert.deepEqual(sizes, Object.fromEntries(GROUPS.map(([group, , size]) => [group, size])));

  const routeChunks = entries
    .map((entry) => /^\/_next\/static\/chunks\/app\/(.+)-[0-9a-f]{16}\.js$/.exec(entry.url)?.[1])
    .filter(Boolean)
    .sort();
  assert.deepEqual(routeChunks, [...PAGES].sort());

  const kinds = { hash: 0, build: 0, md5: 0 };
  for (const { url, revision } of entries) {
    if (revision === BUILD_ID) kinds.build++;
    else if (/^[0-9a-f]{32}$/.test(revision)) kinds.md5++;
    else {
      assert.ok(url.includes(revision), `${url} carries its revision ${revision}`);
      kinds.hash++;
    }
  }
  assert.deepEqual(kinds, { hash: 14, build: 55, md5: 78 });

  const own = ['favicon.ico', 'favicon.svg', 'icon.svg', 'manifest.json']
    .map((name) => ({ url: `/${name}`, revision: digest('md5', read(name), 'hex') }));
  assert.deepEqual(entries.slice(-4), own);
  for (const url of ['/sw.js', `/${RUNTIME}`, '/fonts/NotoSansGeorgian-Regular.ttf', '/downloads/.gitkeep']) {
    assert.ok(!entries.some((entry) => entry.url === url), `${url} is not precached`);
  }
});

test('the manifest keeps its members, order and formatting', () => {
  const text = read('manifest.json').toString('utf8');
  assert.equal(Buffer.byteLength(text), 529);
  const manifest = JSON.parse(text);
  assert.equal(JSON.stringify(manifest, null, 2) + '\n', text);
  assert.deepEqual(Object.entries(manifest), [
    ['name', 'Brisklet POS'],
    ['short_name', 'POS'],
    ['description', 'Modern Point of Sale system for small businesses'],
    ['theme_color', '#0a0a0f'],
    ['background_color', '#0a0a0f'],
    ['display', 'standalone'],
    ['orientation', 'portrait'],
    ['start_url', '/'],
    ['scope', '/'],
    ['icons', [
      { src: '/favicon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
      { src: '/icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'maskable' },
    ]],
  ]);
  for (const icon of manifest.icons) {
    assert.deepEqual(Object.keys(icon), ['src', 'sizes', 'type', 'purpose']);
    assert.ok(statSync(join(publicDir, icon.src)).isFile(), icon.src);
  }
});

test('the three icon names hold the same drawing', () => {
  for (const name of ['icon.svg', 'favicon.svg', 'favicon.ico']) {
    const bytes = read(name);
    assert.equal(bytes.length, 279, name);
    assert.equal(digest('md5', bytes, 'hex'), ICON_MD5, name);
  }
});

test('the font and the downloads placeholder are in place', () => {
  const font = read('fonts/NotoSansGeorgian-Regular.ttf');
  assert.equal(font.length, 53072);
  assert.equal(font.readUInt32BE(0), 0x00010000, 'TrueType outlines');
  assert.equal(read('downloads/.gitkeep').length, 0);
});
