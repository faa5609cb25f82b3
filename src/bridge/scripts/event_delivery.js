// Called by the native side with the event and the ids of the listeners it selected.
Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
  value: (event, ids) => {
    const listeners = window['__internal_unstable_listeners_object_id__'];
    const records = listeners && listeners[event.event];
    if (!records) {
      return;
    }
    for (const id of ids) {
      const record = records[id];
      if (record) {
        event.id = id;
        window.__SHELL_INTERNALS__.runCallback(record.handlerId, event);
      }
    }
  },
});
