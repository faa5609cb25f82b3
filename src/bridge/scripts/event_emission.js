// One emission for this page: the event and the ids of the listeners selected here.
(function () {
  const deliver = window['__internal_unstable_listeners_function_id__'];
  if (deliver) {
    deliver({ event: __RAW_event_name__, payload: __RAW_payload__ }, __RAW_listener_ids__);
  }
})();
