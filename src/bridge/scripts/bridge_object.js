// The bridge's root object. It can be neither replaced nor removed, so page code cannot
// put an object of its own in its place; members added later are read-only as well.
if (!('__SHELL_INTERNALS__' in window)) {
  Object.defineProperty(window, '__SHELL_INTERNALS__', { value: { plugins: {} } });
}
Object.defineProperty(window, 'isShell', { value: true });
