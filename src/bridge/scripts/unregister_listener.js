function unregisterListener(event, eventId) {
  // The record stays: a delivery that still names the id only meets a missing callback.
  const listeners = window['__internal_unstable_listeners_object_id__'];
  const records = listeners && listeners[event];
  const record = records && records[eventId];
  if (record) {
    window.__SHELL_INTERNALS__.unregisterCallback(record.handlerId);
  }
}
