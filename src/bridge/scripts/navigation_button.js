// The mouse's back or forward button, kept from the engine by the native side, played to
// the page as a mouse event first: only when the page lets the release go does the view
// move through its history.
(function () {
  const pressed = __TEMPLATE_event__;
  const target = document.elementFromPoint(pressed.x, pressed.y) || document;
  const event = new MouseEvent(pressed.type, {
    view: window,
    bubbles: true,
    cancelable: true,
    composed: true,
    button: pressed.button,
    buttons: pressed.buttons,
    detail: pressed.detail,
    clientX: pressed.x,
    clientY: pressed.y,
    screenX: pressed.screenX,
    screenY: pressed.screenY,
    ctrlKey: pressed.ctrlKey,
    metaKey: pressed.metaKey,
    shiftKey: pressed.shiftKey,
    altKey: pressed.altKey,
  });
  if (!target.dispatchEvent(event) || pressed.type !== 'mouseup') {
    return;
  }
  if (pressed.button === 3) {
    history.back();
  } else if (pressed.button === 4) {
    history.forward();
  }
})();
