// On every page: each link whose href holds a Thunder, FlashGet or QQ Xuanfeng
// link gets the real address, and its title the file name and the link. The
// hrefs go to the extension's worker in one message (a page's content
// security policy may forbid WebAssembly here); links added later go too.
'use strict';

// A cheap test that lets pages without such links be: the worker's finder
// decides which hrefs hold links. Each scheme's name is in any link to it,
// escaped (thunder%3A%2F%2F) or not.
const kMaybeLink = /thunder|flashget|qqdl/i;

const original = new WeakMap();  // anchor → the href it came with
const rewritten = new WeakMap(); // anchor → the href given to it

function waiting(anchor) {
  const href = anchor.getAttribute('href');
  return href !== null && href !== rewritten.get(anchor) && kMaybeLink.test(href);
}

async function rewrite(anchors) {
  if (anchors.length === 0) return;
  const hrefs = anchors.map((anchor) => anchor.getAttribute('href'));
  const results = await chrome.runtime.sendMessage({ type: 'links', hrefs });
  anchors.forEach((anchor, index) => {
    const result = results[index];
    if (result === null) return;
    original.set(anchor, hrefs[index]);
    anchor.title = result.title;
    if (result.href !== undefined) {
      rewritten.set(anchor, result.href);
      anchor.setAttribute('href', result.href);
    }
    anchor.dataset.linkcoder = result.href !== undefined ? 'rewritten' : 'shown';
  });
}

function anchorsIn(root) {
  const anchors = root.querySelectorAll ? [...root.querySelectorAll('a[href], area[href]')] : [];
  if (root.matches?.('a[href], area[href]')) anchors.push(root);
  return anchors.filter(waiting);
}

rewrite(anchorsIn(document));

// Pages that build their lists with script: what is added, or whose href
// changes, is gathered for a frame and sent in one message.
let pending = new Set();
new MutationObserver((mutations) => {
  const first = pending.size === 0;
  for (const mutation of mutations) {
    if (mutation.type === 'attributes') {
      if (waiting(mutation.target)) pending.add(mutation.target);
    } else {
      for (const node of mutation.addedNodes) for (const anchor of anchorsIn(node)) pending.add(anchor);
    }
  }
  if (first && pending.size > 0) {
    requestAnimationFrame(() => {
      const anchors = [...pending];
      pending = new Set();
      rewrite(anchors);
    });
  }
}).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['href'] });

// The context menu asks for the link it was opened on, or for the texts of
// the selection (its text and the hrefs of its links) or of the whole page.
let menuTarget = null;
document.addEventListener('contextmenu', (event) => {
  menuTarget = event.target instanceof Element ? event.target.closest('a[href], area[href]') : null;
}, true);

function linkOf(anchor) {
  return original.get(anchor) ?? anchor.getAttribute('href');
}

function texts() {
  const selection = getSelection();
  if (selection === null || selection.isCollapsed) {
    return [...document.querySelectorAll('a[href], area[href]')].map(linkOf).concat(document.body?.innerText ?? '');
  }
  const anchors = [...document.querySelectorAll('a[href], area[href]')].filter((anchor) =>
    [...Array(selection.rangeCount).keys()].some((index) => selection.getRangeAt(index).intersectsNode(anchor)),
  );
  return anchors.map(linkOf).concat(selection.toString());
}

chrome.runtime.onMessage.addListener((message, sender, reply) => {
  if (sender.id !== chrome.runtime.id) return false;
  if (message.type === 'menu-link') reply(menuTarget !== null ? [linkOf(menuTarget)] : null);
  if (message.type === 'menu-texts') reply(texts());
  return false;
});
