// The page's texts go to the worker in batches that each cross in one
// message, and come back as the records of their links
// (browser/module/PageLinks.h). A batch is bounded in texts and in length,
// so that no message nears the browser's limit and no batch keeps the
// worker from other tabs for long; a batch that fails is split, so that it
// costs no other text its links.
'use strict';

const kBatchTexts = 2000;
const kBatchLength = 4 << 20; // UTF-16 code units
// A text longer than any link (1 MiB) and what may stand around it is sent
// only as its start: the module reports a link that runs to its end as too long.
const kLongestSent = (1 << 20) + 4096;

// The record of one link found in a sent text: see PageLinks.h.
function recordsOf(reply, batch) {
  return reply
    .split('\x1E')
    .slice(0, -1)
    .map((record) => {
      const [number, start, end, gives, address, fileName, failure] = record.split('\x1F');
      const sent = batch[number];
      return { sent, start: Number(start), end: Number(end), gives, address, fileName, failure };
    });
}

// Sends `texts` in batches, one after another, and hands each batch's
// records to `apply`. Never throws: a batch that fails with a single text
// leaves it as it was.
async function sendTexts(texts, apply) {
  for (let first = 0; first < texts.length; ) {
    let length = 0;
    let last = first;
    for (; last < texts.length && last - first < kBatchTexts; last += 1) {
      const sent = Math.min(texts[last].text.length, kLongestSent);
      if (last > first && length + sent > kBatchLength) break;
      length += sent;
    }
    await sendBatch(texts.slice(first, last), apply);
    first = last;
  }
}

// A message to the worker, and its reply; null when there is none (the
// worker failed, or the extension was updated or removed under the page).
async function toWorker(message) {
  try {
    return await chrome.runtime.sendMessage(message);
  } catch {
    return null;
  }
}

async function sendBatch(batch, apply) {
  const index = batch.map(({ kind, text }) => (text.length > kLongestSent ? kind.toUpperCase() : kind) + Math.min(text.length, kLongestSent)).join('');
  const sent = batch.map(({ text }) => text.slice(0, kLongestSent)).join('');
  const reply = await toWorker({ type: 'links', texts: sent, index });
  if (typeof reply === 'string') {
    try {
      apply(recordsOf(reply, batch));
    } catch {
      // The page changed under the records: what is left is read again when it changes.
    }
  } else if (batch.length > 1 && chrome.runtime?.id !== undefined) {
    const half = batch.length >> 1;
    await sendBatch(batch.slice(0, half), apply);
    await sendBatch(batch.slice(half), apply);
  }
}
