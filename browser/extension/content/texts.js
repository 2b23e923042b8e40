// What on a page can hold a link: the attributes of its links, its text
// outside editable fields, scripts and styles, and its read-only boxes
// ("复制下面的链接"). Each becomes a text for the worker's module, with
// how the module reads it ('h', 'a' or 't': see browser/module/PageLinks.h)
// and what it came from.
'use strict';

// A cheap test that lets the rest of a page be: the module's finder decides
// what is a link. Each scheme's name is in any link of it, escaped
// (thunder%3A%2F%2F) or not.
const kMaybeLink = /thunder|flashget|qqdl/i;

// Where text is no page text: the extension's own marks among them.
const kNoPageText = 'a, area, script, style, noscript, template, textarea, select, title, [contenteditable], [data-linkcoder]';

// The attributes of a link that the extension writes, and so never reads.
const kWritten = new Set(['title', 'data-linkcoder']);

// What each link, text node and box was last read as: it is read again only
// when that changes.
const readAs = new WeakMap();

// A link's attributes as one text, which changes when any of them does.
const attributesRead = (link) => link.getAttributeNames().map((name) => `${name}=${link.getAttribute(name)}`).join('\n');

// `node`'s texts that may hold a link and have not been read as they are.
function* textsOf(node) {
  if (node.nodeType === Node.TEXT_NODE) {
    if (readAs.get(node) !== node.data && kMaybeLink.test(node.data) && !node.parentElement?.closest(kNoPageText)) {
      readAs.set(node, node.data);
      yield { kind: 't', text: node.data, node };
    }
    return;
  }
  if (node.nodeType !== Node.ELEMENT_NODE && node.nodeType !== Node.DOCUMENT_NODE) return;
  for (const link of elementsIn(node, 'a, area')) yield* attributesOf(link);
  for (const box of elementsIn(node, 'textarea[readonly], input[readonly]')) {
    if (readAs.get(box) !== box.value && kMaybeLink.test(box.value)) {
      readAs.set(box, box.value);
      yield { kind: 't', text: box.value, box };
    }
  }
  const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text !== null; text = walker.nextNode()) yield* textsOf(text);
}

function elementsIn(node, selector) {
  const found = [...node.querySelectorAll(selector)];
  if (node.matches?.(selector)) found.unshift(node);
  return found;
}

// A link's attributes that may hold a link, href and thunderhref first. Its
// first that gives one is the link's.
function* attributesOf(link) {
  const read = attributesRead(link);
  if (readAs.get(link) === read) return;
  readAs.set(link, read);
  const order = (name) => (name === 'href' ? 0 : name === 'thunderhref' ? 1 : 2);
  const names = link.getAttributeNames().filter((name) => !kWritten.has(name) && kMaybeLink.test(link.getAttribute(name)));
  names.sort((a, b) => order(a) - order(b));
  for (const [rank, attribute] of names.entries()) {
    yield { kind: order(attribute) < 2 ? 'h' : 'a', text: link.getAttribute(attribute), link, attribute, read, rank };
  }
}
