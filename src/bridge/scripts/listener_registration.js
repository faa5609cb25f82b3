// Records one listener of this page: under the event's name and the listener's id, its
// target and the callback id of its handler. The delivery function reads these records.
(function () {
  const objectName = '__internal_unstable_listeners_object_id__';
  if (window[objectName] === undefined) {
    Object.defineProperty(window, objectName, { value: Object.create(null) });
  }
  const listeners = window[objectName];
  const event = __RAW_event_name__;
  if (listeners[event] === undefined) {
    Object.defineProperty(listeners, event, { value: Object.create(null) });
  }
  Object.defineProperty(listeners[event], __RAW_listener_id__, {
    value: { target: __RAW_target__, handlerId: __RAW_handler_id__ },
    configurable: true,
  });
})();
