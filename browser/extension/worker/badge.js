// The toolbar badge: how many links each tab's frames decoded, summed. A
// navigation clears a tab's badge, so each frame's content script reports
// its count after every load and whenever it changes.
'use strict';

const counts = new Map(); // tab id → Map(frame id → count)

function showCount(tabId) {
  let sum = 0;
  for (const count of counts.get(tabId)?.values() ?? []) sum += count;
  chrome.action.setBadgeText({ tabId, text: sum === 0 ? '' : sum > 9999 ? '9999+' : String(sum) }).catch(() => {});
}

// A frame's count. A top frame's new document starts the tab's counts
// afresh, and every frame is asked for its own; so is a tab the worker does
// not know (it may have been stopped and started again since).
function countLinks({ count, fresh }, { tab, frameId }) {
  if (tab === undefined) return;
  const known = counts.has(tab.id);
  if (!known || (fresh && frameId === 0)) counts.set(tab.id, new Map());
  counts.get(tab.id).set(frameId, count);
  if (!known || (fresh && frameId === 0)) {
    chrome.tabs.sendMessage(tab.id, { type: 'report-count' }).catch(() => {});
  }
  showCount(tab.id);
}

chrome.tabs.onRemoved.addListener((tabId) => counts.delete(tabId));
