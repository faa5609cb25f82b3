// The payload encoder. Its helpers are made once per document, not once per call.
const replacer = (_key, value) => {
  if (value instanceof Map) {
    return Object.fromEntries(value.entries());
  }
  if (value instanceof Uint8Array) {
    return Array.from(value);
  }
  if (value instanceof ArrayBuffer) {
    return Array.from(new Uint8Array(value));
  }
  if (typeof value === 'object' && value !== null && '__SHELL_TO_IPC_KEY__' in value) {
    return value['__SHELL_TO_IPC_KEY__']();
  }
  return value;
};
// Whether the replacer could change anything under `value`. The engine stringifies
// several times faster without a replacer, and for a value the replacer would hand back
// unchanged everywhere the text is the same. Anything unusual (a toJSON method, whose
// result the replacer would see; views; great depth, perhaps a cycle) takes the replacer.
const needsReplacer = (value, depth) => {
  if (typeof value !== 'object' || value === null) {
    return false;
  }
  if (depth > 64 || value instanceof Map || value instanceof ArrayBuffer || ArrayBuffer.isView(value)
    || '__SHELL_TO_IPC_KEY__' in value || typeof value.toJSON === 'function') {
    return true;
  }
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; ++i) {
      if (needsReplacer(value[i], depth + 1)) {
        return true;
      }
    }
    return false;
  }
  for (const key of Object.keys(value)) {
    if (needsReplacer(value[key], depth + 1)) {
      return true;
    }
  }
  return false;
};
// The replacer's conversions made ahead, so that JSON.stringify needs no function call
// for every value (a megabyte of bytes would be a million calls). The text is the
// replacer's as long as no value has a toJSON method (JSON.stringify calls it before the
// replacer) and nothing is deep enough to be a cycle; then the replacer itself runs.
const unusual = {};
const convert = (value, depth) => {
  if (typeof value !== 'object' || value === null) {
    return value;
  }
  if (depth > 64 || typeof value.toJSON === 'function') {
    throw unusual;
  }
  // As JSON.stringify does with a replacer's result: its members are converted, it is not.
  const result = replacer('', value);
  // Bytes became numbers: nothing under them to convert.
  if (typeof result !== 'object' || result === null || value instanceof Uint8Array || value instanceof ArrayBuffer) {
    return result;
  }
  if (Array.isArray(result)) {
    const items = new Array(result.length);
    for (let i = 0; i < result.length; ++i) {
      const item = result[i];
      items[i] = typeof item === 'object' && item !== null ? convert(item, depth + 1) : item;
    }
    return items;
  }
  return Object.fromEntries(Object.keys(result).map((key) => [key, convert(result[key], depth + 1)]));
};
const stringify = (value) => {
  try {
    return JSON.stringify(convert(value, 0));
  } catch (failure) {
    if (failure !== unusual) {
      throw failure;
    }
    return JSON.stringify(value, replacer);
  }
};

function processIpcMessage(message) {
  // Bytes travel as the request body itself, without JSON's overhead.
  if (message instanceof ArrayBuffer || ArrayBuffer.isView(message)) {
    return { contentType: 'application/octet-stream', data: message };
  }
  // An array of byte values is bytes too, but a request body made of a plain array would
  // be its text ("1,2,3"): it travels as the bytes it names. Any other array is data that
  // bytes would lose, so it travels as JSON.
  if (Array.isArray(message) && message.every((item) => Number.isInteger(item) && item >= 0 && item <= 255)) {
    return { contentType: 'application/octet-stream', data: Uint8Array.from(message) };
  }
  const data = needsReplacer(message, 0) ? stringify(message) : JSON.stringify(message);
  return { contentType: 'application/json', data };
}
