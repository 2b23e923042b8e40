// The records the module gives for the links of a page's texts
// (browser/module/PageLinks.h), read for the content script and the worker.
'use strict';

// The records of the links found in `batch`'s texts, each with the text it was found in.
function recordsOf(reply, batch) {
  const fields = reply.split('\x7F');
  const records = [];
  for (let at = 0; at + 7 <= fields.length; at += 7) {
    records.push({
      sent: batch[fields[at]],
      start: Number(fields[at + 1]),
      end: Number(fields[at + 2]),
      gives: fields[at + 3],
      address: fields[at + 4],
      fileName: fields[at + 5],
      failure: fields[at + 6],
    });
  }
  return records;
}
