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

// How many links are read in one task: a page of many links gets its load
// event, and its first links, while the rest are read.
const kLinksATask = 5000;

// Hands `take` the texts of `node` that may hold a link and have not been
// read as they are: at once, or a task after another for a node of many links.
function readTexts(node, take) {
  if (node.nodeType === Node.TEXT_NODE) {
    const texts = [];
    addPageText(node, texts);
    return take(texts);
  }
  if (node.nodeType !== Node.ELEMENT_NODE && node.nodeType !== Node.DOCUMENT_NODE) return;
  const links = elementsIn(node, 'a, area');
  let read = 0;
  const readSome = () => {
    const texts = [];
    const end = Math.min(read + kLinksATask, links.length);
    for (; read < end; read += 1) addAttributes(links[read], texts);
    if (read === links.length) addOtherTexts(node, texts);
    take(texts);
    if (read < links.length) setTimeout(readSome, 0);
  };
  readSome();
}

// Its boxes and its text.
function addOtherTexts(node, texts) {
  for (const box of elementsIn(node, 'textarea[readonly], input[readonly]')) {
    if (readAs.get(box) !== box.value && kMaybeLink.test(box.value)) {
      readAs.set(box, box.value);
      texts.push({ kind: 't', text: box.value, box });
    }
  }
  const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text !== null; text = walker.nextNode()) addPageText(text, texts);
}

function addPageText(node, texts) {
  const { data } = node;
  if (!kMaybeLink.test(data) || readAs.get(node) === data || node.parentElement?.closest(kNoPageText)) return;
  readAs.set(node, data);
  texts.push({ kind: 't', text: data, node });
}

function elementsIn(node, selector) {
  const found = [...node.querySelectorAll(selector)];
  if (node.matches?.(selector)) found.unshift(node);
  return found;
}

const rankOf = (name) => (name === 'href' ? 0 : name === 'thunderhref' ? 1 : 2);

// A link's attributes that may hold a link, href and thunderhref first: the
// first that gives one is the link's.
function addAttributes(link, texts) {
  const candidates = [];
  const add = (name, value) => {
    if (value !== null && kMaybeLink.test(value)) candidates.push({ name, value });
  };
  const href = link.getAttribute('href');
  const thunderhref = link.getAttribute('thunderhref');
  add('href', href);
  add('thunderhref', thunderhref);
  // Most links have no other attribute: the rest are read only when there are.
  if (link.attributes.length > (href !== null) + (thunderhref !== null)) {
    for (const { name, value } of link.attributes) {
      if (rankOf(name) === 2 && !kWritten.has(name)) add(name, value);
    }
  }
  if (candidates.length === 0) return;
  const read = candidates.map(({ name, value }) => `${name}=${value}`).join('\n');
  if (readAs.get(link) === read) return;
  readAs.set(link, read);
  for (const [rank, { name, value }] of candidates.entries()) {
    texts.push({ kind: rankOf(name) < 2 ? 'h' : 'a', text: value, link, attribute: name, read, rank });
  }
}
