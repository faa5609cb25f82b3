// The core's parts in one closure, each after what it relies on: prototypes frozen before
// any other part runs, the pattern before ipc reads it, ipc before invoke sends through it.
(function () {
  __RAW_freeze_prototype__
  __RAW_pattern_script__
  __RAW_ipc_script__
  __RAW_core_script__
  __RAW_event_initialization_script__
})();
