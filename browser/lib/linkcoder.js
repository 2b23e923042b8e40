// The library's face for the extension, the offline page and Node.js: starts
// the WebAssembly module from bytes the caller has (a page opened from file://
// can fetch nothing) and hands on its calls with text as UTF-8.
(function (root) {
  'use strict';

  const encoder = new TextEncoder();
  // A lone surrogate, which is no character, goes in as U+FFFD, as the window takes it.
  const utf8 = (text) => encoder.encode(text);

  async function loadLinkcoder(wasmBinary, createModule = root.createLinkcoderModule) {
    const module = await createModule({ wasmBinary });
    return {
      // A link as pages hand it on: its scheme found from its prefix, in any case.
      decode: (link) => module.decodeLink('', utf8(link)),
      // The window's six buttons, as its form does them: `button` 0 to 5 for
      // Button1 to Button6, pressed with `text` in the input box. Gives the
      // output box's text and, when there is one, the message and its detail.
      press: (button, text) => module.pressButton(button, text),
      // Every link in a text, found and decoded as `scan` does.
      scan: (text) => module.scanText(utf8(text)),
      // The links of a page's texts, packed as its content script sends
      // them and as it takes them back: see browser/module/PageLinks.h.
      pageLinks: (texts, index) => module.pageLinks(utf8(texts), index),
      // The name the downloads API saves a file under, from its file name.
      downloadName: (fileName) => module.downloadName(fileName),
      // The calls on bytes, for the tests.
      bytes: module,
    };
  }

  if (typeof module === 'object' && module.exports) {
    module.exports = { loadLinkcoder };
  } else {
    root.loadLinkcoder = loadLinkcoder;
  }
})(globalThis);
