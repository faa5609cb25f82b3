(function () {
  const osName = __TEMPLATE_os_name__;
  const attribute = 'data-shell-drag-region';
  const clickableTags = new Set(['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY']);
  const clickableRoles = new Set(['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch', 'option']);

  function isClickable(element) {
    if (clickableTags.has(element.tagName)) {
      return true;
    }
    const editable = element.getAttribute('contenteditable');
    if (editable !== null && editable !== 'false') {
      return true;
    }
    const tabindex = element.getAttribute('tabindex');
    if (tabindex !== null && tabindex !== '-1') {
      return true;
    }
    return clickableRoles.has(element.getAttribute('role'));
  }

  // Whether the press lands in a drag region: the nearest element that decides, from the
  // target outwards, says so. A control in between keeps the press for itself.
  function inDragRegion(event) {
    const path = event.composedPath();
    for (const node of path) {
      if (!(node instanceof HTMLElement)) {
        continue;
      }
      const value = node.getAttribute(attribute);
      if (value === null) {
        if (isClickable(node)) {
          return false;
        }
        continue;
      }
      if (value === 'false') {
        return false;
      }
      if (value === 'deep') {
        return true;
      }
      if (value === '' || value === 'true') {
        return node === path[0];
      }
    }
    return false;
  }

  // Where the second press of a double click happened (macOS); the maximize waits for its
  // release at the same spot, so that a drag after a double click does not maximize.
  let secondPress = null;

  document.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2) || !inDragRegion(event)) {
      return;
    }
    if (osName === 'macos' && event.detail === 2) {
      secondPress = { x: event.clientX, y: event.clientY };
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    const command = event.detail === 2 ? 'internal_toggle_maximize' : 'start_dragging';
    window.__SHELL_INTERNALS__.invoke('plugin:window|' + command);
  });

  if (osName === 'macos') {
    document.addEventListener('mouseup', (event) => {
      if (event.button === 0 && event.detail === 2 && secondPress !== null
        && event.clientX === secondPress.x && event.clientY === secondPress.y && inDragRegion(event)) {
        window.__SHELL_INTERNALS__.invoke('plugin:window|internal_toggle_maximize');
      }
    });
  }
})();
