// What the page shows of the links the module found: a link that decodes to
// an address a download follows points there, with a title that names the
// file, the address and the link; one that does not decode, or decodes to an
// address no download follows (javascript:, data:, markup), is marked and
// says why, and never becomes an href. Links in the page's text become
// links; a read-only box gets a list of its links beside it.
'use strict';

// What the downloads API fetches; other addresses (magnet, ed2k, ftp) go to
// the programs that handle them, as the browser hands them on.
const kFetched = /^https?:\/\//i;

const originalLink = new WeakMap(); // element → the link it was given as
const savedAs = new WeakMap(); // element → the file name of its http or https address
const chosen = new WeakMap(); // link → { read, rank } of the attribute it took its address from
const lists = new WeakMap(); // box → the list of its links beside it

// The longest part of a link a title shows.
const kLongestShown = 300;

function titleOf({ gives, address, fileName, failure }, link) {
  const shown = link.length > kLongestShown ? `${link.slice(0, kLongestShown)}…` : link;
  if (gives === 'f') return `${failure}\n原链接：${shown}`;
  if (gives === 'n') return `此链接的真实地址不是下载地址，不会打开\n真实地址：${address}\n原链接：${shown}`;
  return `${fileName === '' ? '' : `文件名：${fileName}\n`}真实地址：${address}\n原链接：${shown}`;
}

const kMarks = { d: 'rewritten', n: 'refused', f: 'broken' };

// Gives `element` what `record` says of `link`.
function mark(element, record, link) {
  element.setAttribute('data-linkcoder', kMarks[record.gives]);
  element.title = titleOf(record, link);
  originalLink.set(element, link);
  if (record.gives !== 'd') return;
  element.setAttribute('href', record.address);
  if (kFetched.test(record.address)) savedAs.set(element, record.fileName);
}

const linkText = (record) => record.sent.text.slice(record.start, record.end);

function markLink(record) {
  const { link, attribute, read } = record.sent;
  const before = chosen.get(link);
  if (before !== undefined && before.read === read && before.rank <= record.sent.rank) return;
  if (link.getAttribute(attribute) !== record.sent.text) return;
  chosen.set(link, { read, rank: record.sent.rank });
  mark(link, record, linkText(record));
}

// The text node's links, each split off into a mark of its own; the last
// first, so that the places of those before it hold.
function markText(sent, records) {
  const { node } = sent;
  if (node.data !== sent.text || node.parentNode === null) return;
  for (const record of records.reverse()) {
    const after = node.splitText(record.end);
    const found = node.splitText(record.start);
    const element = document.createElement(record.gives === 'd' ? 'a' : 'span');
    found.replaceWith(element);
    element.append(found);
    mark(element, record, found.data);
    readAs.set(after, after.data);
  }
  readAs.set(node, node.data);
}

function markBox(sent, records) {
  const { box } = sent;
  if (box.value !== sent.text) return;
  readAs.set(box, box.value);
  if (!lists.has(box)) {
    const list = document.createElement('ol');
    list.dataset.linkcoder = 'list';
    box.after(list);
    lists.set(box, list);
  }
  lists.get(box).replaceChildren(
    ...records.map((record) => {
      const item = document.createElement('li');
      const element = document.createElement(record.gives === 'd' ? 'a' : 'span');
      const link = linkText(record);
      element.textContent = record.gives === 'f' ? link : record.address;
      mark(element, record, link);
      item.append(element);
      return item;
    }),
  );
}

// Applies a batch's records: each text's, in the order they were found.
function applyRecords(records) {
  const bySent = new Map();
  for (const record of records) {
    if (!bySent.has(record.sent)) bySent.set(record.sent, []);
    bySent.get(record.sent).push(record);
  }
  for (const [sent, found] of bySent) {
    if (sent.link !== undefined) markLink(found[0]);
    else if (sent.node !== undefined) markText(sent, found);
    else markBox(sent, found);
  }
}

// How many links of this frame decoded.
const decodedCount = () => document.querySelectorAll('[data-linkcoder="rewritten"], [data-linkcoder="refused"]').length;
