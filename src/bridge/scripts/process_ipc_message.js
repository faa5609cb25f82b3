// The payload encoder. Its helpers are made once per document, not once per call.
// A payload's text is JSON.stringify(payload, (key, value) => convert(value, Array.from)):
// the replacer turns Maps into objects, bytes into arrays of numbers (made by `bytesAs`)
// and values with the custom key into what that method returns.
const convert = (value, bytesAs) => {
  if (value instanceof Map) {
    return Object.fromEntries(value.entries());
  }
  if (value instanceof Uint8Array) {
    return bytesAs(value);
  }
  if (value instanceof ArrayBuffer) {
    return bytesAs(new Uint8Array(value));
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
// A getter runs in this walk and again when the text is written: the text is the rule's
// for any getter that gives the same value each time it is read.
const needsReplacer = (value, depth) => {
  if (typeof value === 'bigint') {
    // BigInt.prototype may have a toJSON, whose result the replacer would see.
    return true;
  }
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
// Bytes would cost the engine one replacer call per byte as an array of numbers: the
// replacer hands it a mark instead, and the marks are replaced by the bytes' text after.
// Everything else is the engine's own JSON.stringify with the replacer: boxed values,
// toJSON, getters, cycles and BigInts are written (or refused) as the rule has them.
// A mark is a string of this document's random tag, which no page string holds unless
// it guesses 128 bits: a replacer's result never reaches page code.
const markTag = `bytes-${Array.from(window.crypto.getRandomValues(new Uint32Array(4)), (part) => part.toString(16).padStart(8, '0')).join('')}-`;
const marks = new RegExp(`"${markTag}(\\d+)"`, 'g');
const bytesIterator = Uint8Array.prototype[Symbol.iterator];
const joinBytes = Function.prototype.call.bind(Object.getPrototypeOf(Uint8Array.prototype).join);
const stringify = (value) => {
  const texts = [];
  const markBytes = (bytes) => {
    // Bytes with an iterator of the page's own give what Array.from makes of them.
    if (bytes[Symbol.iterator] !== bytesIterator) {
      return Array.from(bytes);
    }
    // Written now: page code running later in the same call may change the bytes.
    texts.push(`[${joinBytes(bytes, ',')}]`);
    return markTag + (texts.length - 1);
  };
  const text = JSON.stringify(value, (_key, item) => convert(item, markBytes));
  return texts.length === 0 ? text : text.replace(marks, (_mark, index) => texts[index]);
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
