// Runs the shipped service worker, with the shipped Workbox runtime, in a
// sandbox that plays the worker global: importScripts reads public/, cache
// reads and writes are recorded, listeners are kept so a test can dispatch
// fetch events through the runtime's own router.

import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import vm from 'node:vm';

export const ORIGIN = 'https://app.orvelant.com';

// The runtime tells fetch events from plain handler calls by their class.
class FetchEvent {
  constructor(request) {
    this.type = 'fetch';
    this.request = request;
    this.response = null;
    this.waits = [];
  }

  respondWith(promise) {
    this.response = promise;
  }

  waitUntil(promise) {
    this.waits.push(promise);
  }
}

export async function startWorker(publicDir) {
  const listeners = new Map();
  const imported = [];
  // Every cache a request touched, in order: reads through caches.match carry
  // the cache name as an option, writes go through caches.open.
  const touched = [];
  const puts = [];
  let network = () => Promise.reject(new TypeError('Failed to fetch'));

  const sandbox = {
    console,
    URL,
    FetchEvent,
    Request,
    Response,
    Headers,
    setTimeout,
    clearTimeout,
    location: new URL(`${ORIGIN}/sw.js`),
    origin: ORIGIN,
    registration: { scope: `${ORIGIN}/` },
    clients: { claim: async () => {} },
    skipWaiting: () => {},
    addEventListener(type, listener) {
      if (!listeners.has(type)) listeners.set(type, []);
      listeners.get(type).push(listener);
    },
    importScripts(...urls) {
      for (const url of urls) {
        imported.push(url);
        const path = new URL(url).pathname;
        vm.runInContext(readFileSync(join(publicDir, basename(path)), 'utf8'), sandbox, { filename: path });
      }
    },
    caches: {
      open: async (name) => {
        touched.push(name);
        return {
          match: async () => undefined,
          keys: async () => [],
          delete: async () => false,
          put: async (request, response) => {
            puts.push({ cacheName: name, url: request.url, response });
          },
        };
      },
      match: async (_request, options) => {
        touched.push(options?.cacheName);
        return undefined;
      },
      keys: async () => [],
      delete: async () => false,
    },
    fetch: (request) => network(request),
  };
  sandbox.self = sandbox;
  vm.createContext(sandbox);
  vm.runInContext(readFileSync(join(publicDir, 'sw.js'), 'utf8'), sandbox, { filename: 'sw.js' });
  // The loader runs the worker's body once its dependency has loaded, a few
  // promise turns later.
  await new Promise((resolve) => setImmediate(resolve));

  // Dispatches a GET for url. Returns null when no route took the request (the
  // browser then goes to the network by itself), otherwise the caches it went
  // through and how the route answered.
  async function dispatch(url, { respond } = {}) {
    network = respond ?? (() => Promise.reject(new TypeError('Failed to fetch')));
    touched.length = 0;
    puts.length = 0;
    const event = new FetchEvent(new Request(new URL(url, ORIGIN)));
    for (const listener of listeners.get('fetch') ?? []) listener(event);
    if (event.response === null) return null;
    const [answer] = await Promise.allSettled([event.response]);
    await Promise.allSettled(event.waits);
    return { caches: [...new Set(touched)], puts: [...puts], answer };
  }

  return { listeners, imported, dispatch };
}

// Runs only the worker's own body, against stand-ins for the runtime's exports
// that record how the worker set itself up.
export function recordWorker(publicDir) {
  const calls = [];
  const record = (name) => (...args) => {
    calls.push({ name, args });
  };
  const construct = (kind) =>
    class {
      constructor(options) {
        this.kind = kind;
        this.options = options;
      }
    };
  const runtime = {
    CacheFirst: construct('CacheFirst'),
    NetworkFirst: construct('NetworkFirst'),
    StaleWhileRevalidate: construct('StaleWhileRevalidate'),
    ExpirationPlugin: construct('ExpirationPlugin'),
    RangeRequestsPlugin: construct('RangeRequestsPlugin'),
    precacheAndRoute: record('precacheAndRoute'),
    cleanupOutdatedCaches: record('cleanupOutdatedCaches'),
    clientsClaim: record('clientsClaim'),
    registerRoute: record('registerRoute'),
  };
  const dependencies = [];
  const sandbox = {
    Response,
    importScripts: record('importScripts'),
    skipWaiting: record('skipWaiting'),
    define(names, body) {
      dependencies.push(...names);
      body(runtime);
    },
  };
  sandbox.self = sandbox;
  vm.createContext(sandbox);
  vm.runInContext(readFileSync(join(publicDir, 'sw.js'), 'utf8'), sandbox, { filename: 'sw.js' });
  return { calls, dependencies };
}
