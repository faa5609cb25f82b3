// The page's one way to the script-message handler. Fixed on window and frozen: the
// fallback route's messages carry the invoke key, so page code must not be able to wrap
// it, nor the engine's handler behind it.
(function () {
  const handler = window.webkit.messageHandlers.ipc;
  const post = handler.postMessage.bind(handler);
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({ postMessage: (message) => post(message) }),
  });
})();
