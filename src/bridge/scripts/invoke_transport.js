// The page half of the invoke transport. The invoke key is a constant of this closure
// only: no global reaches it, and no function's source text contains it, since it is
// written into this top statement alone.
(function () {
  const invokeKey = __TEMPLATE_invoke_key__;
  // Set for the rest of the document once a request to the custom protocol has failed.
  let customProtocolIpcBlocked = false;

  __RAW_process_ipc_message_fn__

  function readBody(response) {
    const contentType = (response.headers.get('Content-Type') || '').split(',')[0];
    if (contentType === 'application/json') {
      return response.json();
    }
    if (contentType === 'text/plain') {
      return response.text();
    }
    return response.arrayBuffer();
  }

  function sendIpcMessage(message) {
    const { cmd, callback, error, payload, options } = message;
    if (customProtocolIpcBlocked) {
      const fallback = {
        cmd,
        callback,
        error,
        options: { ...options, customProtocolIpcBlocked },
        payload,
        __SHELL_INVOKE_KEY__: invokeKey,
      };
      window.ipc.postMessage(processIpcMessage(fallback).data);
      return;
    }

    const { contentType, data } = processIpcMessage(payload);
    // Without headers of the caller's, a plain object does: no names to merge.
    let headers;
    if (options && options.headers) {
      headers = new Headers(options.headers);
      headers.set('Content-Type', contentType);
      headers.set('Shell-Callback', callback);
      headers.set('Shell-Error', error);
      headers.set('Shell-Invoke-Key', invokeKey);
    } else {
      headers = { 'Content-Type': contentType, 'Shell-Callback': callback, 'Shell-Error': error, 'Shell-Invoke-Key': invokeKey };
    }
    const url = window.__SHELL_INTERNALS__.convertFileSrc(cmd, 'ipc');
    const routeFailed = (failure) => {
      console.warn('IPC custom protocol failed, the bridge now uses the postMessage interface instead:', failure);
      customProtocolIpcBlocked = true;
      sendIpcMessage(message);
    };
    fetch(url, { method: 'POST', body: data, headers }).then((response) => {
      const target = response.headers.get('Shell-Response') === 'ok' ? callback : error;
      // A throwing page callback is the page's failure, not the route's: it is not caught.
      readBody(response).then((value) => window.__SHELL_INTERNALS__.runCallback(target, value), routeFailed);
    }, routeFailed);
  }

  Object.defineProperty(window.__SHELL_INTERNALS__, 'postMessage', { value: sendIpcMessage });
})();
