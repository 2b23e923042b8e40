// The page's texts go to the worker in batches that each cross in one
// message, and come back as the records of their links
// (browser/module/PageLinks.h). A batch is bounded in texts and in length,
// so that no message nears the browser's limit and no batch keeps the
// worker from other tabs for long; a batch that fails is split, so that it
// costs no other text its links.
'use strict';

const kBatchTexts = 5000;
const kBatchLength = 4 << 20; // UTF-16 code units
// A text longer than any link (1 MiB) and what may stand around it is sent
// only as its start: the module reports a link that runs to its end as too long.
const kLongestSent = (1 << 20) + 4096;

// Sends `texts` in batches and hands each batch's records to `apply`, in
// order. The next batch is sent before a batch's records are applied, so
// that the worker decodes while the page is marked. Never throws: a batch
// that fails with a single text leaves it as it was.
async function sendTexts(texts, apply) {
  let inFlight = null;
  for (let first = 0; first < texts.length; ) {
    let length = 0;
    let last = first;
    for (; last < texts.length && last - first < kBatchTexts; last += 1) {
      const sent = Math.min(texts[last].text.length, kLongestSent);
      if (last > first && length + sent > kBatchLength) break;
      length += sent;
    }
    const batch = texts.slice(first, last);
    const sending = { batch, reply: requestLinks(batch) };
    if (inFlight !== null) await settle(inFlight, apply);
    inFlight = sending;
    first = last;
  }
  if (inFlight !== null) await settle(inFlight, apply);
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

function requestLinks(batch) {
  const index = batch.map(({ kind, text }) => (text.length > kLongestSent ? kind.toUpperCase() : kind) + Math.min(text.length, kLongestSent)).join('');
  const texts = batch.map(({ text }) => text.slice(0, kLongestSent)).join('');
  return toWorker({ type: 'links', texts, index });
}

async function settle({ batch, reply }, apply) {
  const records = await reply;
  if (typeof records === 'string') {
    try {
      apply(recordsOf(records, batch));
    } catch {
      // The page changed under the records: what is left is read again when it changes.
    }
  } else if (batch.length > 1 && chrome.runtime?.id !== undefined) {
    const half = batch.length >> 1;
    for (const part of [batch.slice(0, half), batch.slice(half)]) await settle({ batch: part, reply: requestLinks(part) }, apply);
  }
}
