(function () {
  const osName = __TEMPLATE_os_name__;
  const step = 0.2;
  let level = 1;

  function zoomTo(value) {
    level = Math.min(Math.max(value, 0.2), 10);
    window.__SHELL_INTERNALS__.invoke('plugin:webview|set_webview_zoom', { value: level });
  }

  window.addEventListener('keydown', (event) => {
    if (!(osName === 'macos' ? event.metaKey : event.ctrlKey)) {
      return;
    }
    switch (event.key) {
      case '-':
        zoomTo(level - step);
        break;
      case '=':
      case '+':
        zoomTo(level + step);
        break;
      case '0':
        zoomTo(1);
        break;
    }
  });

  // Not passive: the engine's own pinch-to-zoom must not run as well.
  window.addEventListener('mousewheel', (event) => {
    if (!event.ctrlKey) {
      return;
    }
    event.preventDefault();
    zoomTo(event.deltaY < 0 ? level + step : level - step);
  }, { passive: false });
})();
