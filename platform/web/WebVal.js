// The page's side of WebVal.h: its values in a table, by index, and each
// thing the back end does with them in one call.
mergeInto(LibraryManager.library, {
  // Made when the page starts: the library's own objects are written out as
  // plain data.
  $TetelekValues__postset:
    "TetelekValues.table = [undefined, null]; TetelekValues.unused = [];" +
    "TetelekValues.utf8 = new TextDecoder(); TetelekValues.encoder = new TextEncoder();",
  $TetelekValues: {
    put: function(value) {
      if (value === undefined) return 0;
      if (value === null) return 1;
      var handle = TetelekValues.unused.length ? TetelekValues.unused.pop()
                                               : TetelekValues.table.length;
      TetelekValues.table[handle] = value;
      return handle;
    },
    // One val::TArg: its kind, then data, size and number.
    arg: function(at) {
      var kind = HEAP32[at >> 2], data = HEAPU32[(at + 4) >> 2], size = HEAPU32[(at + 8) >> 2];
      switch (kind) {
        case 0: return TetelekValues.table[data];
        case 1: return HEAPF64[(at + 16) >> 3];
        case 2: return data !== 0;
        case 3: return TetelekValues.utf8.decode(HEAPU8.subarray(data, data + size));
        default: return TetelekValues.units(data >> 1, size);
      }
    },
    // UTF-16 code units as they are, lone halves of surrogate pairs too (a
    // decoder would make them U+FFFD), in runs that fit a call's arguments.
    units: function(at, count) {
      var parts = [];
      for (var k = 0; k < count; k += 8192)
        parts.push(String.fromCharCode.apply(null, HEAPU16.subarray(at + k, at + Math.min(count, k + 8192))));
      return parts.join("");
    },
    args: function(at, count) {
      var list = new Array(count);
      for (var k = 0; k < count; ++k) list[k] = TetelekValues.arg(at + 24 * k);
      return list;
    }
  },

  tetelek_release__deps: ["$TetelekValues"],
  tetelek_release: function(handle) {
    TetelekValues.table[handle] = undefined;
    TetelekValues.unused.push(handle);
  },
  tetelek_live__deps: ["$TetelekValues"],
  tetelek_live: function() {
    return TetelekValues.table.length - TetelekValues.unused.length - 2;
  },
  tetelek_global__deps: ["$TetelekValues"],
  tetelek_global: function(name) {
    return TetelekValues.put(globalThis[UTF8ToString(name)]);
  },
  tetelek_object__deps: ["$TetelekValues"],
  tetelek_object: function() {
    return TetelekValues.put({});
  },
  tetelek_from__deps: ["$TetelekValues"],
  tetelek_from: function(value) {
    return TetelekValues.put(TetelekValues.arg(value));
  },
  tetelek_get__deps: ["$TetelekValues"],
  tetelek_get: function(handle, key) {
    return TetelekValues.put(TetelekValues.table[handle][UTF8ToString(key)]);
  },
  tetelek_set__deps: ["$TetelekValues"],
  tetelek_set: function(handle, key, value) {
    TetelekValues.table[handle][UTF8ToString(key)] = TetelekValues.arg(value);
  },
  // want: 0 nothing, 1 the result as a value, 2 as a number, 3 as a truth.
  tetelek_call__deps: ["$TetelekValues"],
  tetelek_call: function(handle, method, args, count, want) {
    var target = TetelekValues.table[handle];
    var result = target[UTF8ToString(method)].apply(target, TetelekValues.args(args, count));
    return want === 1 ? TetelekValues.put(result) : want === 2 ? +result : want === 3 ? !!result : 0;
  },
  tetelek_new__deps: ["$TetelekValues"],
  tetelek_new: function(handle, args, count) {
    return TetelekValues.put(Reflect.construct(TetelekValues.table[handle],
                                               TetelekValues.args(args, count)));
  },
  tetelek_number__deps: ["$TetelekValues"],
  tetelek_number: function(handle) {
    return +TetelekValues.table[handle];
  },
  tetelek_truth__deps: ["$TetelekValues"],
  tetelek_truth: function(handle) {
    return !!TetelekValues.table[handle];
  },
  tetelek_is_number__deps: ["$TetelekValues"],
  tetelek_is_number: function(handle) {
    return typeof TetelekValues.table[handle] === "number";
  },
  tetelek_strictly_equals__deps: ["$TetelekValues"],
  tetelek_strictly_equals: function(a, b) {
    return TetelekValues.table[a] === TetelekValues.table[b];
  },
  // As much of the text from code unit `from` as fits in `capacity` bytes
  // at `into`, as UTF-8; the units read and the bytes written at `result`.
  tetelek_utf8_into__deps: ["$TetelekValues"],
  tetelek_utf8_into: function(handle, from, into, capacity, result) {
    var text = String(TetelekValues.table[handle]);
    var done = TetelekValues.encoder.encodeInto(from ? text.substring(from) : text,
                                                HEAPU8.subarray(into, into + capacity));
    HEAPU32[result >> 2] = done.read;
    HEAPU32[(result >> 2) + 1] = done.written;
  },
  tetelek_utf16_length__deps: ["$TetelekValues"],
  tetelek_utf16_length: function(handle) {
    return String(TetelekValues.table[handle]).length;
  },
  tetelek_utf16_copy__deps: ["$TetelekValues"],
  tetelek_utf16_copy: function(handle, into, length) {
    var text = String(TetelekValues.table[handle]), at = into >> 1;
    for (var k = 0; k < length; ++k) HEAPU16[at + k] = text.charCodeAt(k);
  },

  // A listener that hands the event to the back end's handler `id`
  // (WebDom.cpp), for addEventListener and removeEventListener.
  tetelek_listener__deps: ["$TetelekValues"],
  tetelek_listener: function(id) {
    return TetelekValues.put(function(event) {
      _tetelek_event(id, TetelekValues.put(event));
    });
  }
});
