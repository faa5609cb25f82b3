// Runtime routes of the service worker, first match wins, so the order is
// part of the behaviour. The shapes follow next-pwa's default cache, which the
// web application was built with; the start-url route comes first as next-pwa
// prepends it. The order in which these routes first use a Workbox module also
// fixes the module order inside the bundled runtime, and with it its bytes.

const DAY = 24 * 60 * 60;

export const runtimeCaching = [
  {
    // A string pattern matches the absolute URL of "/" on the worker's own
    // origin only, and only without a query.
    urlPattern: '/',
    handler: 'NetworkFirst',
    options: {
      cacheName: 'start-url',
      plugins: [
        {
          // A sign-in redirect arrives opaque and would otherwise be refused
          // by the cache; keep it as a plain 200 so the start page works offline.
          cacheWillUpdate: async ({ response }) => {
            if (response && response.type === 'opaqueredirect') {
              return new Response(response.body, {
                status: 200,
                statusText: 'OK',
                headers: response.headers,
              });
            }
            return response;
          },
        },
      ],
    },
  },
  {
    urlPattern: /^https:\/\/fonts\.(?:gstatic)\.com\/.*/i,
    handler: 'CacheFirst',
    options: {
      cacheName: 'google-fonts-webfonts',
      expiration: { maxEntries: 4, maxAgeSeconds: 365 * DAY },
    },
  },
  {
    urlPattern: /^https:\/\/fonts\.(?:googleapis)\.com\/.*/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'google-fonts-stylesheets',
      expiration: { maxEntries: 4, maxAgeSeconds: 7 * DAY },
    },
  },
  {
    urlPattern: /\.(?:eot|otf|ttc|ttf|woff|woff2|font.css)$/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'static-font-assets',
      expiration: { maxEntries: 4, maxAgeSeconds: 7 * DAY },
    },
  },
  {
    urlPattern: /\.(?:jpg|jpeg|gif|png|svg|ico|webp)$/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'static-image-assets',
      expiration: { maxEntries: 64, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\/_next\/image\?url=.+$/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'next-image',
      expiration: { maxEntries: 64, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\.(?:mp3|wav|ogg)$/i,
    handler: 'CacheFirst',
    options: {
      rangeRequests: true,
      cacheName: 'static-audio-assets',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\.(?:mp4)$/i,
    handler: 'CacheFirst',
    options: {
      rangeRequests: true,
      cacheName: 'static-video-assets',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\.(?:js)$/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'static-js-assets',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\.(?:css|less)$/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'static-style-assets',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\/_next\/data\/.+\/.+\.json$/i,
    handler: 'StaleWhileRevalidate',
    options: {
      cacheName: 'next-data',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
    },
  },
  {
    urlPattern: /\.(?:json|xml|csv)$/i,
    handler: 'NetworkFirst',
    options: {
      cacheName: 'static-data-assets',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
    },
  },
  {
    // /api/auth/ is left to the network: an OAuth callback answered from a
    // cache breaks the sign-in flow in WebKit.
    urlPattern: ({ sameOrigin, url: { pathname } }) =>
      sameOrigin && !pathname.startsWith('/api/auth/') && pathname.startsWith('/api/'),
    handler: 'NetworkFirst',
    method: 'GET',
    options: {
      cacheName: 'apis',
      expiration: { maxEntries: 16, maxAgeSeconds: DAY },
      networkTimeoutSeconds: 10,
    },
  },
  {
    urlPattern: ({ sameOrigin, url: { pathname } }) => sameOrigin && !pathname.startsWith('/api/'),
    handler: 'NetworkFirst',
    options: {
      cacheName: 'others',
      expiration: { maxEntries: 32, maxAgeSeconds: DAY },
      networkTimeoutSeconds: 10,
    },
  },
  {
    urlPattern: ({ sameOrigin }) => !sameOrigin,
    handler: 'NetworkFirst',
    options: {
      cacheName: 'cross-origin',
      expiration: { maxEntries: 32, maxAgeSeconds: 60 * 60 },
      networkTimeoutSeconds: 10,
    },
  },
];
