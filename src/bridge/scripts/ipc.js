(function () {
  const internals = window.__SHELL_INTERNALS__;
  // Read once: a page cannot change the pattern after the document has started.
  const pattern = internals.__SHELL_PATTERN__.pattern;

  function ipc(message) {
    // The shell has no isolation frame; a message under any other pattern would be lost.
    if (pattern !== 'brownfield') {
      throw new Error(`the ${pattern} IPC pattern is not supported`);
    }
    internals.postMessage(message);
  }

  Object.defineProperty(internals, 'ipc', { value: Object.freeze(ipc) });
})();
