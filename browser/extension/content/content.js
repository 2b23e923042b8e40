// On every page and frame, once it is parsed: the texts that may hold links
// (content/texts.js) go to the extension's worker (content/batches.js), whose
// module finds and decodes them, and come back as marks (content/marks.js);
// clicks on them are content/clicks.js's. Texts added later, or whose links change, go too,
// also in a tab in the background. The toolbar badge is told how many links
// decoded, and the context menu what the page holds.
'use strict';

let waiting = [];
let sending = false;

// Sends what waits, batch by batch; what is added meanwhile follows.
async function sendWaiting() {
  if (sending) return;
  sending = true;
  while (waiting.length > 0) {
    const texts = waiting;
    waiting = [];
    await sendTexts(texts, applyFound);
  }
  sending = false;
}

function look(node) {
  readTexts(node, (texts) => {
    for (const text of texts) waiting.push(text);
    sendWaiting();
  });
}

// The records applied, with the page's own changes meanwhile taken first
// and the extension's own dropped.
function applyFound(records) {
  takeMutations(observer.takeRecords());
  observer.disconnect();
  applyRecords(records);
  observe();
  reportCount();
}

// The page's changes are gathered and read a task later: a page that
// builds a list adds it in one go. Timers run also in a background tab,
// where animation frames do not; a tab brought to the front is read at once.
let changed = new Set();
let lookTimer = null;
function takeMutations(mutations) {
  for (const mutation of mutations) {
    if (mutation.type === 'attributes') changed.add(mutation.target);
    else for (const node of mutation.addedNodes) changed.add(node);
  }
  if (changed.size > 0 && lookTimer === null) lookTimer = setTimeout(lookAtChanged, 0);
}
function lookAtChanged() {
  clearTimeout(lookTimer);
  lookTimer = null;
  const nodes = changed;
  changed = new Set();
  for (const node of nodes) if (node.isConnected) look(node);
}
const observer = new MutationObserver(takeMutations);
const observe = () =>
  observer.observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['href', 'thunderhref'] });
document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && lookTimer !== null && lookAtChanged());

// The badge's count, at most twice a second while links come in. A new
// document's first count, and that of a page restored from the back-forward
// cache (whose badge was cleared), is fresh: the worker starts the tab's
// counts again from it.
let fresh = true;
let mustReport = true;
let reported = null;
let countTimer = null;
function reportCount(must = false) {
  mustReport ||= must;
  if (countTimer !== null) return;
  countTimer = setTimeout(() => {
    countTimer = null;
    const count = decodedCount();
    if (count === reported && !mustReport) return;
    toWorker({ type: 'count', count, fresh });
    reported = count;
    fresh = false;
    mustReport = false;
  }, fresh ? 0 : 500);
}
addEventListener('load', () => reportCount(true));
addEventListener('pageshow', (event) => {
  if (!event.persisted) return;
  fresh = true;
  reportCount(true);
});

// The context menu asks for the link it was opened on, or for the texts of
// the selection (its text and the links of its links) or of the whole page.
let menuTarget = null;
addEventListener('contextmenu', (event) => {
  menuTarget = event.target instanceof Element ? event.target.closest('a, area, [data-linkcoder]') : null;
}, true);

const linkOf = (element) => originalLink.get(element) ?? element.getAttribute('href') ?? '';

function menuTexts() {
  const links = [...document.querySelectorAll('a, area')];
  const selection = getSelection();
  if (selection === null || selection.isCollapsed) return links.map(linkOf).concat(document.body?.innerText ?? '');
  const ranges = [...Array(selection.rangeCount).keys()].map((index) => selection.getRangeAt(index));
  return links.filter((link) => ranges.some((range) => range.intersectsNode(link))).map(linkOf).concat(selection.toString());
}

chrome.runtime.onMessage.addListener((message, sender, reply) => {
  if (sender.id !== chrome.runtime.id) return false;
  if (message.type === 'menu-link') reply(menuTarget !== null ? [linkOf(menuTarget)] : null);
  if (message.type === 'menu-texts') reply(menuTexts());
  if (message.type === 'report-count') reportCount(true);
  if (message.type === 'copied') showCopied(message);
  return false;
});

// The page is read once it is parsed. The script comes before that, so that
// its reading is not queued behind the browser's first layout of a big page;
// it observes the page only from then on, not every node the parser adds.
function start() {
  observe();
  look(document);
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, { once: true });
else start();
// The new document's first count, which also wakes the worker while the page loads.
reportCount();
